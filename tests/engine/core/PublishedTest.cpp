/*
 * Checks how objects of a class publish themselves as its shared Instance and how that pointer
 * moves as they come and go. The most recently published object is Instance; when it unpublishes
 * or is destroyed, the latest one still published takes its place. Publishing over another live
 * object logs a warning, which the tests collect and count. Instance and the log sink are global,
 * so each test must leave both empty for the next.
 */
#include "engine/core/Published.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace {

using engine::Log;
using engine::LogLevel;

class Service : public engine::Published<Service> {};

// Collects warnings for as long as it lives. The sink holds a pointer to this object, so it must
// stay in place and clear the sink when it goes.
class WarningCapture {
public:
    WarningCapture() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) lines.emplace_back(line);
        });
    }
    ~WarningCapture() { Log::SetSink({}); }
    std::vector<std::string> lines;
};

TEST(Published, TheOnlyLiveObjectIsInstanceUntilItGoes) {
    WarningCapture log;
    EXPECT_EQ(Service::Instance.get(), nullptr);
    {
        Service s;
        EXPECT_EQ(Service::Instance.get(), nullptr);  // living is not publishing
        s.Publish();
        EXPECT_EQ(Service::Instance.get(), &s);
        s.Publish();  // publishing again changes nothing and is no second object
        EXPECT_EQ(Service::Instance.get(), &s);
    }
    EXPECT_EQ(Service::Instance.get(), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST(Published, ASecondLiveObjectWarnsTakesOverAndHandsBackWhenItGoes) {
    WarningCapture log;
    auto first = std::make_unique<Service>();
    first->Publish();
    auto second = std::make_unique<Service>();
    second->Publish();
    EXPECT_EQ(Service::Instance.get(), second.get());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Service"), std::string::npos) << log.lines[0];

    second.reset();
    EXPECT_EQ(Service::Instance.get(), first.get());
    first.reset();
    EXPECT_EQ(Service::Instance.get(), nullptr);
}

// Which object is Instance as three published objects go in every order, and
// whether anything else ever changes it.
TEST(Published, OnlyTheCurrentObjectChangesInstanceAsTheyGoInAnyOrder) {
    struct Case {
        std::vector<int> order;     // indices of the objects, in the order they go
        std::vector<int> expected;  // Instance after each one goes (-1: none)
    };
    // Objects are published as 0, 1, 2, so 2 starts as Instance. In the third row 1 goes first and
    // changes nothing; when 2 goes, Instance falls to 0, since 1 is already gone.
    const Case cases[] = {
        {{2, 1, 0}, {1, 0, -1}},
        {{0, 1, 2}, {2, 2, -1}},
        {{1, 2, 0}, {2, 0, -1}},
        {{1, 0, 2}, {2, 2, -1}},
    };
    for (const Case& c : cases) {
        WarningCapture log;
        std::vector<std::unique_ptr<Service>> live;
        for (int i = 0; i < 3; ++i) {
            live.push_back(std::make_unique<Service>());
            live.back()->Publish();
        }
        // Resetting a unique_ptr empties it, so the addresses are kept here for the comparisons.
        std::vector<Service*> raw;
        for (const auto& s : live) raw.push_back(s.get());
        for (size_t k = 0; k < c.order.size(); ++k) {
            live[static_cast<size_t>(c.order[k])].reset();
            const int want = c.expected[k];
            EXPECT_EQ(Service::Instance.get(), want < 0 ? nullptr : raw[static_cast<size_t>(want)])
                << "order case starting " << c.order[0] << ", step " << k;
        }
        // The second and third Publish each warn; handing back adds no warning.
        EXPECT_EQ(log.lines.size(), 2u);
    }
}

TEST(Published, AnOlderObjectThatPublishesAgainComesToTheFront) {
    WarningCapture log;
    Service a;
    Service b;
    a.Publish();
    b.Publish();
    a.Publish();
    EXPECT_EQ(Service::Instance.get(), &a);
    // One warning came from b publishing over a, the other from a publishing over b.
    EXPECT_EQ(log.lines.size(), 2u);
    a.Unpublish();
    EXPECT_FALSE(a.isPublished());
    EXPECT_EQ(Service::Instance.get(), &b);
    a.Unpublish();  // a second let-go of an unpublished object is harmless
    EXPECT_EQ(Service::Instance.get(), &b);
    b.Unpublish();
    EXPECT_EQ(Service::Instance.get(), nullptr);
}

}  // namespace
