// A fight on a real level, headless: the player and five bots racing with a hundred
// projectiles in the air, stepped three ways from the same start: Box2D's own step of
// the world's bodies alone, the engine's physics step (syncing what moved, writing the
// bodies back, delivering contacts to the game), and the whole game frame of one fixed
// step. The engine's overhead is the second against the first.
#include <benchmark/benchmark.h>

#include <box2d/b2_world.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ShippedContent.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/combat/BulletAbstract.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/allocation/AllocationCounter.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kBots = 5;
constexpr int kProjectiles = 100;

struct Fight {
    game::HeadlessGame game;
    engine::Scene& scene;
    engine::PhysicsWorld* physics;
    game::ArenaLevelMap* arena = nullptr;
    int launched = 0;

    Fight() : game(bench_support::ShippedContent(), Options()), scene(game.world().scene()) {
        physics = scene.GetSystem<engine::PhysicsWorld>();
        // Past the countdown, the riders moving.
        for (int i = 0; i < 60 * 6; ++i) scene.Frame(1.0f / 60.0f);
        arena = dynamic_cast<game::ArenaLevelMap*>(
            game::GameController::Instance->levelManager->selectedLevelMap);
        while (arena != nullptr && LiveBots() < kBots) {
            const int before = LiveBots();
            arena->GenBot();
            if (LiveBots() == before) break;
        }
        for (int i = 0; i < 30; ++i) scene.Frame(kStep);
        TopUp();
        // Into Box2D before anything is timed: a launch only moves the transform.
        physics->FixedStep(kStep);
    }

    static game::HeadlessGame::Options Options() {
        game::HeadlessGame::Options o;
        o.seed = 1;
        o.startLevel = 14;  // one long round, three bots at the start
        o.autoplay = true;
        return o;
    }

    int LiveBots() const {
        int n = 0;
        if (arena == nullptr) return 0;
        for (const game::BotController* bot : arena->bots) {
            if (!bot->isDead && bot->gameObject()->activeSelf()) ++n;
        }
        return n;
    }

    int InFlight() const {
        int n = 0;
        for (int t = 0; t < game::kBulletTypeCount; ++t) {
            n += game::BulletManager::Instance->list(static_cast<game::BulletType>(t)).inUseCount();
        }
        return n;
    }

    // Nobody dies, and what has burst is fired again, so every step has the same load.
    void TopUp() {
        game::PlayerController& player = *game::PlayerController::Instance;
        player.currentHealth = player.maxHealth;
        for (game::BotController* bot : arena->bots) bot->currentHealth = bot->maxHealth;
        const engine::Vector3 at = player.BodyPosition();
        for (int missing = kProjectiles - InFlight(); missing > 0; --missing) {
            const auto type = static_cast<game::BulletType>(launched % 3 == 0 ? 4 : 0);
            game::BulletAbstract* shot = game::BulletManager::Instance->Get(type);
            if (shot == nullptr) break;
            shot->SetUp(1.0f);
            const float dx = static_cast<float>(launched % 21) - 10.0f;
            const float dy = 1.0f + static_cast<float>(launched % 7) * 0.4f;
            const float dir = launched % 2 == 0 ? 1.0f : -1.0f;
            shot->Launch({at.x + dx, at.y + dy, 0.0f}, {dir * 0.2f, 0.02f, 0.0f},
                         launched % 2 == 0 ? "Bot" : "Player");
            ++launched;
        }
    }
};

template <typename StepFn>
void RunFight(benchmark::State& state, StepFn step) {
    auto fight = std::make_unique<Fight>();
    for (int i = 0; i < 300; ++i) {  // warm-up: pools, buffers, contact lists at size
        fight->TopUp();
        step(*fight);
    }
    const testing_support::AllocationCounter allocations;
    long timedSteps = 0;
    long refillAllocations = 0;  // the bench's own refills, not the step's
    for (auto _ : state) {
        state.PauseTiming();
        {
            const testing_support::AllocationCounter refill;
            fight->TopUp();
            refillAllocations += refill.count();
        }
        state.ResumeTiming();
        step(*fight);
        ++timedSteps;
    }
    state.counters["bots"] = fight->LiveBots();
    state.counters["in_flight"] = fight->InFlight();
    state.counters["bodies"] = static_cast<double>(fight->physics->box2d().GetBodyCount());
    state.counters["allocs_per_step"] =
        timedSteps > 0
            ? static_cast<double>(allocations.count() - refillAllocations) / static_cast<double>(timedSteps)
            : 0.0;
}

void BM_FightBox2DStepAlone(benchmark::State& state) {
    RunFight(state, [](Fight& f) {
        f.physics->box2d().Step(kStep, f.physics->velocityIterations, f.physics->positionIterations);
    });
}
BENCHMARK(BM_FightBox2DStepAlone)->Unit(benchmark::kMicrosecond);

void BM_FightEnginePhysicsStep(benchmark::State& state) {
    RunFight(state, [](Fight& f) { f.physics->FixedStep(kStep); });
}
BENCHMARK(BM_FightEnginePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_FightGameFrame(benchmark::State& state) {
    RunFight(state, [](Fight& f) { f.scene.Frame(kStep); });
}
BENCHMARK(BM_FightGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
