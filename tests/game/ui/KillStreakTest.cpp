/*
 * Checks how kills made through GameUI build a streak, by reading the combo fields and counting
 * the announcer sounds the fixture's audio recorded. The constructor sets up and activates the UI
 * for a level, and the tests then alternate SetKill with stepped time. Sound counts add up over
 * the whole test, so the expectations are running totals.
 */
#include <gtest/gtest.h>

#include "game/ui/GameUI.hpp"
#include "support/GameFixture.hpp"

namespace {

using game::GameUI;
using testing_support::GameFixture;

class KillStreakTest : public testing::Test {
protected:
    KillStreakTest() {
        ui().SetUp(1, 1, 1);
        ui().Active();
        fx.Step(1);
    }
    GameUI& ui() { return *GameUI::Instance; }
    int Calls(int step) { return fx.audio().CountPlays("killStreak" + std::to_string(step)); }

    GameFixture fx;
};

TEST_F(KillStreakTest, KillsCloseTogetherRaiseTheStreakAndALateOneStartsQuietlyAgain) {
    ui().SetKill();
    EXPECT_EQ(ui().comboBadge, 0);
    EXPECT_EQ(Calls(1), 1) << "first blood";
    fx.StepSeconds(3.0);
    ui().SetKill();
    EXPECT_EQ(ui().comboBadge, 1);
    EXPECT_EQ(Calls(2), 1);
    fx.StepSeconds(12.0);
    ui().SetKill();
    EXPECT_EQ(ui().currentCombo, 1);
    EXPECT_EQ(Calls(1), 1) << "a streak of one is called only for the level's first kill";
    EXPECT_EQ(ui().comboBadge, 1);
}

// With kComboBadges - 1 kills, steps 1 up to that number are called once each. One more kill wraps
// currentCombo to 1 without a sound.
TEST_F(KillStreakTest, AfterTheSecondToLastBadgeTheStreakStartsOver) {
    for (int i = 0; i < GameUI::kComboBadges - 1; ++i) ui().SetKill();
    EXPECT_EQ(ui().currentCombo, GameUI::kComboBadges - 1);
    for (int step = 1; step < GameUI::kComboBadges; ++step) EXPECT_EQ(Calls(step), 1) << step;
    ui().SetKill();
    EXPECT_EQ(ui().currentCombo, 1);
    EXPECT_EQ(Calls(1), 1);
    ui().SetKill();
    EXPECT_EQ(Calls(2), 2);
}

TEST_F(KillStreakTest, ANewLevelHasItsOwnFirstBlood) {
    ui().SetKill();
    fx.StepSeconds(11.0);
    ui().SetUp(2, 1, 1);
    ui().SetKill();
    EXPECT_EQ(Calls(1), 2);
}

}  // namespace
