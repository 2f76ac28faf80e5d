/*
 * Checks that a Result holds either a value or a ContentError, and that reading the side it does
 * not hold ends the process with a telling message.
 */
#include "engine/content/Result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::ContentError;
using engine::Result;

TEST(ContentErrorTest, ToStringJoinsFilePathAndReason) {
    struct Case {
        ContentError error;
        std::string expected;
    };
    // An empty part drops out together with its colon, so an error with nothing but a reason
    // prints just that reason.
    const Case cases[] = {
        {{"content/levels/level03.json", "rounds[2].goal", "expected a number, found a string"},
         "content/levels/level03.json: rounds[2].goal: expected a number, found a string"},
        {{"content/sounds.json", "", "file not found"}, "content/sounds.json: file not found"},
        {{"", "", "content directory not found"}, "content directory not found"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.ToString(), c.expected);
    }
}

TEST(ResultTest, HoldsValueOrError) {
    const Result<std::string> good = "level03";
    ASSERT_TRUE(good.ok());
    EXPECT_TRUE(static_cast<bool>(good));
    EXPECT_EQ(good.value(), "level03");

    const Result<std::string> bad = ContentError{"a.json", "x", "broken"};
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().reason, "broken");
}

TEST(ResultTest, CarriesMoveOnlyValues) {
    Result<std::unique_ptr<int>> result = std::make_unique<int>(7);
    ASSERT_TRUE(result.ok());
    // A unique_ptr cannot be copied, so the Result is cast to an rvalue to let value() move the
    // pointer out.
    const std::unique_ptr<int> taken = std::move(result).value();
    EXPECT_EQ(*taken, 7);
}

TEST(ResultDeathTest, ReadingTheWrongSideStopsWithTheMessage) {
    const Result<int> bad = ContentError{"a.json", "laps", "missing required field"};
    // EXPECT_DEATH runs the statement in a child process, so the test itself carries on
    // afterwards.
    EXPECT_DEATH((void)bad.value(), "a.json: laps: missing required field");
    const Result<int> good = 3;
    EXPECT_DEATH((void)good.error(), "successful result");
}

}  // namespace
