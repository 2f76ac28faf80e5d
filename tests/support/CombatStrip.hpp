/*
 * Base fixture for combat cases that need riders at exact places. SetUp starts level 2, waits for
 * the race to become active, lays one flat ground edge at kStrip and moves the player and all bots
 * onto it, inactive. A case then calls PlacePlayer and PlaceBot for the riders it needs, Fire to
 * launch a bullet at them, and steps the shared fx to let things happen. HeadOf and FrameOf give
 * points to aim at.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/EdgeCollider2D.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/GameFixture.hpp"

namespace combat_test {

using engine::Vector3;
using game::BikeControllerAbstract;
using game::BotController;
using game::BulletAbstract;
using game::BulletType;

constexpr float kStrip = 100.0f;  // a quiet test strip of flat ground far above the track

// A race whose riders are moved to a test strip of flat ground and held still, so each
// case decides exactly where every rider stands and what flies at it.
class CombatStripTest : public ::testing::Test {
protected:
    void SetUp() override { StartLevel(2); }

    // A failed ASSERT leaves only this function. A case that calls it directly, to change level or
    // ask for more bots, still runs its next line.
    void StartLevel(int level, size_t minBots = 2) {
        game::GameController::Instance->SetUp(level, false, false);
        ASSERT_TRUE(fx.StepUntil([] { return game::PlayerController::Instance->isActive; }, 60 * 8));
        arena = dynamic_cast<game::ArenaLevelMap*>(
            game::GameController::Instance->levelManager->selectedLevelMap);
        ASSERT_NE(arena, nullptr);
        arena->canGen = false;
        ASSERT_GE(arena->bots.size(), minBots);
        // Built once per fixture, so a second StartLevel reuses it. Its span from -50 to 400
        // covers the player's waiting place at -40 and the bots' row from 300 upwards.
        if (ground == nullptr) {
            ground = fx.scene().CreateObject("TestGround");
            ground->tag = "Ground";
            ground->layer = game::GameLayers::Ground;
            ground->AddComponent<engine::EdgeCollider2D>()->points = {{-50.0f, kStrip}, {400.0f, kStrip}};
        }
        player = game::PlayerController::Instance;
        // Everyone off the strip until a case places them.
        PlacePlayer(-40.0f);
        for (BotController* b : arena->bots) Park(b);
        fx.Step(2);
    }

    void Park(BotController* bot) {
        bot->isActive = false;
        bot->SetPosition({300.0f + 10.0f * static_cast<float>(parked_++), kStrip + 0.05f, 0.0f});
    }
    // Bot `i` standing still at x on the strip, at full health.
    BotController* PlaceBot(size_t i, float x) {
        // The index is not checked here. StartLevel guarantees at least minBots bots, so by
        // default 0 and 1 are valid.
        BotController* bot = arena->bots[i];
        // A copy, so Configure is not handed a reference to the very field it may be writing.
        const game::BotDifficulty config = bot->config;
        bot->Configure(config);
        bot->SetUp({x, kStrip + 0.05f, 0.0f}, "Player");
        bot->Ready();
        // Cleared after SetUp and Ready, so neither can leave the bot active. The health follows
        // for the same reason.
        bot->isActive = false;
        bot->maxHealth = bot->currentHealth = 1000.0f;
        return bot;
    }
    void PlacePlayer(float x) {
        player->SetPosition({x, kStrip + 0.05f, 0.0f});
        player->isActive = false;
        player->currentHealth = player->maxHealth = 1000.0f;
    }
    void Settle() { fx.Step(3); }
    engine::GameObject* Slope(std::vector<engine::Vector2> points) {
        engine::GameObject* g = fx.scene().CreateObject("TestSlope");
        g->tag = "Ground";
        g->layer = game::GameLayers::Ground;
        g->AddComponent<engine::EdgeCollider2D>()->points = std::move(points);
        return g;
    }

    // T must be the class that BulletManager supplies for `type`; a mismatch fails the test and
    // returns null. Damage is set before the launch, so the bullet never flies without it.
    template <class T>
    T* Fire(BulletType type, Vector3 from, Vector3 push, float damage, const std::string& target) {
        BulletAbstract* b = game::BulletManager::Instance->Get(type);
        EXPECT_NE(b, nullptr);
        b->SetUp(damage);
        b->Launch(from, push, target);
        T* typed = dynamic_cast<T*>(b);
        EXPECT_NE(typed, nullptr);
        return typed;
    }
    static const engine::ComponentPool<BulletAbstract>& Pool(BulletType type) {
        return game::BulletManager::Instance->list(type);
    }
    static bool InUse(const BulletAbstract* b) { return Pool(b->type).IsInUse(b); }
    // The offset is in the head's own space, so the point turns with the rider. An unrotated,
    // unscaled head at (2, 101) gives (2, 101.17).
    static Vector3 HeadOf(const BikeControllerAbstract* rider) {
        return rider->parts.Part(game::FigurePart::Head)->TransformPoint({0.0f, 0.17f, 0.0f});
    }
    static Vector3 FrameOf(const BikeControllerAbstract* rider) {
        return rider->parts.bike->TransformPoint({0.0f, 0.5f, 0.0f});
    }

    testing_support::GameFixture fx;
    game::ArenaLevelMap* arena = nullptr;
    game::PlayerController* player = nullptr;
    engine::GameObject* ground = nullptr;
    // Counts every Park call and is never reset, so bots get separate places at 300, 310, 320 and
    // so on. The eleventh stands at 400, where the ground ends.
    int parked_ = 0;
};

}  // namespace combat_test
