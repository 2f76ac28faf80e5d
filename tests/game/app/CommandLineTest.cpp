/*
 * Checks how a list of arguments becomes a CommandLine: one test reads the fields back after good
 * input, the other looks for a telling fragment in the error after bad input. Parse reports
 * trouble only through the error field here, so an empty error is what marks a usable result.
 */
#include <gtest/gtest.h>

#include "game/app/CommandLine.hpp"

using game::CommandLine;

TEST(CommandLine, ReadsEveryFlag) {
    // These flags can stand together: the screenshot at frame 60 comes before the last frame, 120.
    // The options that exclude one of them, such as --replay, --headless and --fullscreen, are
    // parsed in calls of their own below.
    const CommandLine cl =
        CommandLine::Parse({"--seed", "42", "--profile", "/tmp/p.db", "--level", "3", "--frames", "120",
                            "--seconds", "9", "--mute", "--autoplay", "--content", "/c", "--screenshot",
                            "60:/tmp/a.png", "--windowed", "--record", "/tmp/r.replay"});
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.mute && cl.autoplay && cl.windowed && cl.haveSeed);
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.profile, "/tmp/p.db");
    EXPECT_EQ(cl.level, 3);
    EXPECT_EQ(cl.frames, 120);
    EXPECT_EQ(cl.seconds, 9);
    EXPECT_EQ(cl.content, "/c");
    EXPECT_EQ(cl.record, "/tmp/r.replay");
    EXPECT_EQ(CommandLine::Parse({"--replay", "a.replay", "--headless"}).replay, "a.replay");
    ASSERT_EQ(cl.screenshots.size(), 1u);
    EXPECT_EQ(cl.screenshots[0].first, 60);
    EXPECT_EQ(cl.screenshots[0].second, "/tmp/a.png");
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--frames", "5"}).headless);
    EXPECT_TRUE(CommandLine::Parse({"--version"}).showVersion);
    EXPECT_TRUE(CommandLine::Parse({"--help"}).showHelp);
    EXPECT_TRUE(CommandLine::Parse({"--fullscreen"}).fullscreen);
    EXPECT_EQ(CommandLine::Parse({"--panel", "PausePanel", "--level", "2"}).panel, "PausePanel");
    // Without --level the field stays -1. The table below refuses "--level -1", so a typed level
    // cannot be mistaken for a missing one.
    EXPECT_EQ(CommandLine::Parse({}).level, -1);
}

TEST(CommandLine, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        // A fragment of the expected message, so the wording around it may change without breaking
        // the case.
        const char* mentions;
    };
    // Rows cover missing values, values out of range and options that contradict each other. Where
    // the fragment is a quoted value, the message has to repeat the argument as typed, spaces and
    // signs included. The twenty nines exceed a 64-bit integer and must be refused like any bad
    // number, not wrapped or clamped.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "-3"}, "whole number"},
        {{"--seed", "12abc"}, "\"12abc\""},
        {{"--level", "two"}, "level number"},
        {{"--level", "-1"}, "level number"},
        {{"--frames", "0"}, "1 or more"},
        {{"--seconds", "0"}, "from 1 to 86400"},
        {{"--seconds", "2.5"}, "\"2.5\""},
        {{"--profile"}, "file path"},
        {{"--screenshot", "shot.png"}, "FRAME:PATH"},
        {{"--screenshot", "0:a.png"}, "FRAME:PATH"},
        {{"--fullscreen", "--windowed"}, "cannot both"},
        {{"--panel", "Shop"}, "needs one of Home, "},
        {{"--panel"}, "needs one of Home, "},
        {{"--panel", "PausePanel"}, "give --level too"},
        {{"--record"}, "file path"},
        {{"--replay"}, "replay file"},
        {{"--replay", "a.replay", "--record", "b.replay"}, "cannot both"},
        {{"--replay", "a.replay", "--seed", "3"}, "leave out --level, --seed"},
        {{"--replay", "a.replay", "--autoplay"}, "leave out"},
        // One rule for every number: digits only, nothing around them.
        {{"--level", " 3"}, "\" 3\""},
        {{"--level", "+3"}, "\"+3\""},
        {{"--level", "3 "}, "\"3 \""},
        {{"--seed", "0x10"}, "\"0x10\""},
        {{"--seed", "+7"}, "\"+7\""},
        {{"--frames", "\t60"}, "1 or more"},
        {{"--frames", "99999999999999999999"}, "1 or more"},
        {{"--seconds", " 9"}, "from 1 to 86400"},
        {{"--screenshot", "+5:a.png"}, "FRAME:PATH"},
        {{"--screenshot", " 5:a.png"}, "FRAME:PATH"},
        // A screenshot that could never be taken.
        {{"--headless", "--screenshot", "5:a.png"}, "needs a window"},
        {{"--frames", "10", "--screenshot", "20:a.png"}, "frame 20 comes after the last frame (--frames 10)"},
    };
    // EXPECT lets the loop go on after a failure, so one run shows every row whose message is off.
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::Parse(c.args);
        EXPECT_NE(cl.error.find(c.mentions), std::string::npos)
            << ::testing::PrintToString(c.args) << ": " << cl.error;
    }
}
