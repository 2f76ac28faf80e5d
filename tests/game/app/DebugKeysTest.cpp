/*
 * Presses the debug keys in a running level and checks their effect on the player and the bots.
 * The fixture is built with debug keys on, SetUp starts level 3 and waits for the player, and
 * Press then sends each key through the ordinary input.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

class DebugKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::Instance->SetUp(3, false, false);
        // Waits at most 480 steps for the player to become active; if it never does, the fatal
        // failure keeps the test body from running. The wait for the ground after it is not
        // asserted.
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        fx.StepUntil([] { return PlayerController::Instance->isGround; }, 60);
    }
    void Press(engine::Key key) {
        engine::Input& input = fx.world().input();
        // The key is held over one step and released over another, so a later press of the same
        // key is a new one.
        input.InjectKey(key, true);
        fx.Step(1);
        input.InjectKey(key, false);
        fx.Step(1);
    }
    // Static because it runs while the fixture member is being initialised, before SetUp.
    static GameFixture::Options WithDebugKeys() {
        GameFixture::Options o;
        o.debugKeys = true;
        return o;
    }
    GameFixture fx{WithDebugKeys()};
};

}  // namespace

TEST_F(DebugKeysTest, NitroAndTakingOutTheNearestBotThroughItsDamage) {
    Press(engine::Key::N);
    EXPECT_TRUE(PlayerController::Instance->isNitroing);
    auto* arena = dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    Press(engine::Key::H);  // a head shot: hurt, not dead
    int hurt = 0;
    // Counting every bot, not just looking for a hurt one, shows that the shot reached exactly one
    // of them.
    for (BotController* bot : arena->bots) hurt += bot->currentHealth < bot->maxHealth ? 1 : 0;
    EXPECT_EQ(hurt, 1);
    EXPECT_EQ(arena->totalKill, 0);
    Press(engine::Key::K);
    EXPECT_EQ(arena->totalKill, 1);
}

TEST_F(DebugKeysTest, StatusesAndTheShieldOnThePlayer) {
    PlayerController& p = *PlayerController::Instance;
    Press(engine::Key::B);
    Press(engine::Key::V);
    EXPECT_EQ(p.burnCount, 5);
    EXPECT_GT(p.toxicCount, 0);
    Press(engine::Key::M);
    EXPECT_FLOAT_EQ(p.slowRatio, 0.7f);
    // The slow of 0.7 is checked first, otherwise a ratio of 0 here would not show that this key
    // cleared anything.
    Press(engine::Key::I);
    EXPECT_FLOAT_EQ(p.slowRatio, 0.0f);
    Press(engine::Key::U);
    EXPECT_TRUE(p.isShielding);
    // Read once the shield is up, because the burn and toxic effects started earlier may already
    // have cost health.
    const float health = p.currentHealth;
    Press(engine::Key::J);  // the shield stops even this
    EXPECT_FALSE(p.isDead);
    EXPECT_FLOAT_EQ(p.currentHealth, health);
    Press(engine::Key::G);
    EXPECT_TRUE(p.isKnockingBack);
}
