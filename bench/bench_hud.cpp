// The race HUD of a real race, headless: what its per-frame work costs (bars, counters,
// markers and edge indicators, name tags, touch controls), and its drawing into a draw
// list, with the race moving under it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ShippedContent.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/TouchControls.hpp"

namespace {

// Level 4 under way on the autopilot, the touch controls up and boost held.
struct Race {
    game::HeadlessGame game;
    engine::Scene& scene;
    engine::UISystem& ui;
    game::GameUI& hud;
    engine::DrawList list;
    explicit Race(uint64_t seed)
        : game(bench_support::ShippedContent(), Options(seed)),
          scene(game.world().scene()),
          ui(game.world().ui()),
          hud(*game::GameUI::Instance) {
        for (int i = 0; i < 60 * 8; ++i) scene.Frame(1.0f / 60.0f);
        engine::Input& input = game.world().input();
        input.InjectPointer(1, 960, 520, engine::PointerPhase::Down);
        scene.Frame(1.0f / 60.0f);
        input.InjectPointer(1, 960, 520, engine::PointerPhase::Up);
        scene.Frame(1.0f / 60.0f);
        input.InjectPointer(2, 1760, 910, engine::PointerPhase::Down);  // on BOOST
        for (int i = 0; i < 120; ++i) Frame();
    }
    static game::HeadlessGame::Options Options(uint64_t seed) {
        game::HeadlessGame::Options o;
        o.seed = seed;
        o.startLevel = 4;
        o.autoplay = true;
        return o;
    }
    void Frame() {
        scene.Frame(1.0f / 60.0f);
        Paint();
    }
    void Paint() {
        list.Clear();
        ui.Paint(list);
    }
};

// The HUD's own work of one frame of racing: what the race reports, the markers, the
// touch controls, and the drawing of every canvas that changed.
void BM_RaceHudFrame(benchmark::State& state) {
    Race race(1);
    int64_t rebuilds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        race.scene.Frame(1.0f / 60.0f);
        const int before = race.hud.canvas->rebuildCount();
        state.ResumeTiming();
        race.hud.UpdateMark();
        race.hud.Update();
        race.hud.LateUpdate();
        race.hud.touchControls->Update();
        race.Paint();
        rebuilds += race.hud.canvas->rebuildCount() - before;
    }
    state.counters["canvas_triangles"] = static_cast<double>(race.list.mesh().indices.size() / 3);
    state.counters["root_rebuilds_per_frame"] =
        benchmark::Counter(static_cast<double>(rebuilds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaceHudFrame)->Unit(benchmark::kMicrosecond);

// The drawing alone when nothing moved since the last frame: kept canvases copied.
void BM_RaceHudPaintUnchanged(benchmark::State& state) {
    Race race(1);
    race.Paint();
    for (auto _ : state) race.Paint();
}
BENCHMARK(BM_RaceHudPaintUnchanged)->Unit(benchmark::kMicrosecond);

// A whole race frame with its HUD, for scale.
void BM_RaceFrameWithHud(benchmark::State& state) {
    Race race(1);
    for (auto _ : state) race.Frame();
}
BENCHMARK(BM_RaceFrameWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace
