#include <gtest/gtest.h>

#include "game/riders/Config.hpp"
#include "game/flow/RoundCaps.hpp"

using namespace game;

TEST(RoundCaps, ParsesUntilTheFirstBadItem) {
    struct Case {
        const char* text;
        std::map<int, int> caps;
        bool error;
    };
    const Case cases[] = {
        {"2-1,5-3", {{2, 1}, {5, 3}}, false},
        {"1-2,2-3,7-1", {{1, 2}, {2, 3}, {7, 1}}, false},
        {"2-1,abc,5-3", {{2, 1}}, true},  // a bad item ends the parse
        {"2-1,2-3", {{2, 1}}, true},      // a level listed twice keeps its first cap
        {"4-2-9", {{4, 2}}, false},       // only the first two parts count
        {"4", {}, true},                  // an item without "-" ends it
        {"3-1,4,5-2", {{3, 1}}, true},
        {"", {}, true},  // the single empty item fails
        {"1-x", {}, true},
        {" 6 - 2 ", {{6, 2}}, false},
        {"1-2,", {{1, 2}}, true},  // a trailing comma is an empty item
        {"99999999999-1", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RoundCaps caps = RoundCaps::Parse(c.text);
        EXPECT_EQ(caps.caps, c.caps);
        EXPECT_EQ(!caps.error.empty(), c.error) << caps.error;
    }
}

TEST(RoundCaps, CountBelowOneMeansNoCap) {
    const RoundCaps caps = RoundCaps::Parse("1-0,2--3,3-2");
    EXPECT_EQ(caps.CapFor(1), -1);  // zero rounds cannot be played
    EXPECT_EQ(caps.CapFor(3), -1);  // "2--3" failed: level 3 was never read
    EXPECT_EQ(caps.CapFor(4), -1);
    EXPECT_EQ(RoundCaps::Parse("3-2").CapFor(3), 2);
}

TEST(Config, HandsOutRecordsByLevelAndClampsToTheLast) {
    Config config;
    config.difficulties.resize(4);
    config.difficulties[2].maxHealth = 222;
    config.difficulties[3].maxHealth = 333;
    EXPECT_EQ(config.Get(2).maxHealth, 222);
    EXPECT_EQ(config.Get(2).level, 2);
    BotDifficulty& past = config.Get(9);
    EXPECT_EQ(past.maxHealth, 333);
    EXPECT_EQ(past.level, 3);
    EXPECT_EQ(config.Get(0).level, 0);
}
