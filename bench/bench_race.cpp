// Races on real levels, headless: the cost of one physics step of a three-round level
// with its riders, and how many seconds of racing a wall-clock second simulates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ShippedContent.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/riders/PlayerController.hpp"

namespace {

struct Race {
    game::HeadlessGame game;
    game::GameWorld* world;
    Race(int level, uint64_t seed)
        : game(bench_support::ShippedContent(), Options(level, seed)), world(&game.world()) {}
    static game::HeadlessGame::Options Options(int level, uint64_t seed) {
        game::HeadlessGame::Options o;
        o.seed = seed;
        o.startLevel = level;
        o.autoplay = true;
        return o;
    }
};

// Level 4 has three rounds, two bots at the start and a boss later.
void BM_PhysicsStepThreeRoundLevel(benchmark::State& state) {
    Race race(4, 1);
    engine::Scene& scene = race.world->scene();
    auto* physics = scene.GetSystem<engine::PhysicsWorld>();
    // Into the race: past the countdown with the riders moving.
    for (int i = 0; i < 60 * 8; ++i) scene.Frame(1.0f / 60.0f);
    for (auto _ : state) physics->FixedStep(0.02f);
}
BENCHMARK(BM_PhysicsStepThreeRoundLevel);

// A whole frame of the same race at one physics step per frame (drive, bot brains,
// camera, physics, contacts, sequences).
void BM_RaceFrameThreeRoundLevel(benchmark::State& state) {
    Race race(4, 1);
    engine::Scene& scene = race.world->scene();
    for (int i = 0; i < 60 * 8; ++i) scene.Frame(1.0f / 60.0f);
    for (auto _ : state) scene.Frame(0.02f);
}
BENCHMARK(BM_RaceFrameThreeRoundLevel);

// A frame of the last level 40 s into the race, with the bots that have joined by then.
void BM_RaceFrameLastLevel(benchmark::State& state) {
    Race race(24, 4);
    engine::Scene& scene = race.world->scene();
    for (int i = 0; i < 60 * 40; ++i) scene.Frame(1.0f / 60.0f);
    for (auto _ : state) scene.Frame(0.02f);
}
BENCHMARK(BM_RaceFrameLastLevel);

// A full headless race of level 2; reports simulated seconds per wall-clock second.
void BM_HeadlessRace(benchmark::State& state) {
    double simulated = 0.0;
    for (auto _ : state) {
        Race race(2, 3);
        const game::RunReport r = game::RaceRunner::Run(*race.world, 2, 3, 60LL * 60 * 10);
        simulated += static_cast<double>(r.frames) * game::RaceRunner::kFrameDelta;
    }
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
