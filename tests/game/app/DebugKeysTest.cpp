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

TEST(DebugKeys, NitroAndTakingOutTheNearestBot) {
    GameFixture::Options o;
    o.debugKeys = true;
    GameFixture fx(o);
    GameController::Instance->SetUp(3, false, false);
    ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
    fx.StepUntil([] { return PlayerController::Instance->isGround; }, 60);
    engine::Input& input = fx.world().input();
    input.InjectKey(engine::Key::N, true);
    fx.Step(1);
    input.InjectKey(engine::Key::N, false);
    EXPECT_TRUE(PlayerController::Instance->isNitroing);
    auto* arena = dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    input.InjectKey(engine::Key::K, true);
    fx.Step(1);
    input.InjectKey(engine::Key::K, false);
    fx.Step(1);
    EXPECT_EQ(arena->totalKill, 1);
}
