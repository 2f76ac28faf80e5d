// What the track's traps cost a race: a fixed step (a 0.02 s frame) of the player and
// five bots riding a stretch with one of every kind of track object, against the same
// race on the bare round. The riders cannot die here, so every trap they meet works on
// them. A whole race over the same round comes first and is not timed, so every pool a
// race fills (contacts, sequences, sounds) has grown to what it needs; the timed steps
// are the next race's ride through the objects. The "allocs" counter is the heap
// allocations of the timed steps; the traps' budget is none.
//
// What a step costs follows what the riders do, and so the race's draws: each variant
// runs five seeds. For a count that a busy machine does not blur, count instructions:
//   valgrind --tool=callgrind --toggle-collect='*Race::TimedFrame*' bench_hazards --benchmark_filter=...
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ShippedContent.hpp"
#include "engine/content/JsonLoad.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/AIManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "support/allocation/AllocationCounter.hpp"

namespace {

constexpr int kLevel = 22;  // one long round
constexpr int kBots = 5;
constexpr int kWarmUpFrames = 60 * 50;
constexpr int kCountdownFrames = 60 * 5;
constexpr float kFirst = 8.0f;    // where the first object stands
constexpr float kSpacing = 8.0f;  // and the rest, one after the other

game::ArenaLevelMap* Arena() {
    return dynamic_cast<game::ArenaLevelMap*>(game::GameController::Instance->levelManager->selectedLevelMap);
}

// One of every kind of track object along the first round.
void LayTraps(engine::Scene& scene) {
    const game::GameContent& content = *bench_support::ShippedContent();
    const game::LevelData::Round& data = content.levels.levels[kLevel - 1].rounds[0];
    const game::LevelObjectRegistry::Site site{
        scene, Arena()->rounds[0]->gameObject(), data, content, *content.art, (kLevel - 1) / 4};
    const char* kinds[] = {R"("type": "spikes")",     R"("type": "mud", "width": 3)",
                           R"("type": "fire")",       R"("type": "toxic")",
                           R"("type": "speedpad")",   R"("type": "thorn")",
                           R"("type": "swingthorn")", R"("type": "crates")",
                           R"("type": "star")",       R"("type": "platform", "width": 3, "path": [[0, 1.5]])",
                           R"("type": "pumpkin")",    R"("type": "windmill")"};
    auto scope = scene.Build();
    float x = kFirst;
    for (const char* kind : kinds) {
        const float y = game::LevelBuilder::SurfaceY(data, x);
        const std::string entry =
            "{" + std::string(kind) + ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
        auto object = engine::ParseJson<game::LevelData::Object>(
            entry, "bench",
            [](const engine::JsonReader& r) { return game::LevelObjectRegistry::Standard().Read(r); });
        if (!object) {
            std::fprintf(stderr, "%s\n", object.error().ToString().c_str());
            std::abort();
        }
        game::LevelObjectRegistry::Standard().Build(site, object.value());
        x += kSpacing;
    }
}

struct Race {
    game::HeadlessGame game;
    static inline bool shielded = false;

    Race(bool withTraps, uint64_t seed) : game(bench_support::ShippedContent(), Options(seed)) {
        Line();  // the game starts the level itself
        if (withTraps) LayTraps(game.world().scene());
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
        // The same level again, as a retry does: the objects stay where they were laid.
        game::GameController::Instance->SetUp(kLevel, false, false);
        for (int i = 0; i < 75; ++i) Frame();  // it sets up a second later
        Line();
        for (int i = 0; i < kCountdownFrames; ++i) Frame();
    }
    static game::HeadlessGame::Options Options(uint64_t seed) {
        game::HeadlessGame::Options o;
        o.seed = seed;
        o.startLevel = kLevel;
        o.autoplay = true;
        return o;
    }
    // Waits for the level's riders at the start, then fields five bots whatever it has.
    void Line() {
        engine::Scene& scene = game.world().scene();
        while (Arena() == nullptr || Arena()->bots.empty()) scene.Frame(1.0f / 60.0f);
        game::ArenaLevelMap& arena = *Arena();
        for (int i = static_cast<int>(arena.bots.size()); i < kBots; ++i) {
            game::BotController* bot = game::AIManager::Instance->Get();
            bot->Configure(game::AIManager::Instance->config.Get(0));
            bot->SetUp({-2.0f - 2.5f * static_cast<float>(i), 0.0f, 0.0f}, "Player");
            arena.bots.push_back(bot);
            game::GameUI::Instance->RegisterNewPlayer(bot);
        }
    }
    // A timed frame: a function of its own, so a profiler can count the timed steps alone.
    [[gnu::noinline]] void TimedFrame() { Frame(); }
    // One fixed step's frame, with every rider kept alive.
    void Frame() {
        Immortal(*game::PlayerController::Instance);
        for (game::BotController* bot : Arena()->bots) Immortal(*bot);
        game.world().scene().Frame(0.02f);
    }
    static void Immortal(game::BikeControllerAbstract& rider) {
        rider.maxHealth = 1e9f;
        rider.currentHealth = 1e9f;
        if (shielded) {
            rider.isShielding = true;
            rider.shieldTime = 0.0f;
        }
    }
};

void Step(benchmark::State& state, bool withTraps, bool shielded) {
    Race::shielded = shielded;
    Race race(withTraps, static_cast<uint64_t>(state.range(0)));
    long allocations = 0;
    for (auto _ : state) {
        const testing_support::AllocationCounter counter;
        race.TimedFrame();
        allocations += counter.count();
    }
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["bots"] = static_cast<double>(Arena()->bots.size());
    state.counters["playerX"] = game::PlayerController::Instance->BodyPosition().x;
}

void BM_RaceStepBareRound(benchmark::State& state) { Step(state, false, false); }
void BM_RaceStepEveryTrap(benchmark::State& state) { Step(state, true, false); }
// The riders shielded: the traps still act, but nobody is hurt, burnt or poisoned, so
// this is the traps' own cost without the riders' reactions to being hurt.
void BM_RaceStepBareRoundShielded(benchmark::State& state) { Step(state, false, true); }
void BM_RaceStepEveryTrapShielded(benchmark::State& state) { Step(state, true, true); }

// 25 s of racing: the riders' ride through every object. The same count for all.
BENCHMARK(BM_RaceStepBareRound)->DenseRange(1, 5)->Iterations(1250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceStepEveryTrap)->DenseRange(1, 5)->Iterations(1250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceStepBareRoundShielded)->DenseRange(1, 5)->Iterations(1250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceStepEveryTrapShielded)->DenseRange(1, 5)->Iterations(1250)->Unit(benchmark::kMicrosecond);

}  // namespace
