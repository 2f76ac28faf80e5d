// The game's home screen, a frame of the real game: the sky and hills, the home screen's
// canvas and the HUD painter's layer, through the null renderer (what the game's own code
// costs, and how many full screens of pixels the triangles cover) and through SDL's
// software renderer into a 1920 x 1080 image (what filling the pixels costs, every thread
// of the process counted, as `coreAt60`: the share of one core at 60 frames a second;
// `coreAt60WhenStill` is the same for the game's loop, which draws only frames that differ).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ShippedContent.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/flow/Controller.hpp"

namespace {

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game at home, its opening tween over.
struct Home {
    game::HeadlessGame game{bench_support::ShippedContent(), {}};
    engine::Scene& scene = game.world().scene();
    explicit Home(engine::Renderer* renderer) {
        game.world().ui().SetRenderer(renderer);
        for (int i = 0; i < 120 && !game::Controller::Instance->isHome; ++i) scene.Frame(1.0f / 60.0f);
        for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);
    }
    void Frame(engine::Renderer& renderer) {
        scene.Frame(1.0f / 60.0f);
        game.world().render().Render(renderer);
        renderer.Present();
    }
};

double TriangleScreens(const engine::NullRenderer& null) {
    const auto& v = null.recordedVertices();
    const auto& idx = null.recordedIndices();
    double area = 0.0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const engine::Vertex& a = v[static_cast<size_t>(idx[i])];
        const engine::Vertex& b = v[static_cast<size_t>(idx[i + 1])];
        const engine::Vertex& c = v[static_cast<size_t>(idx[i + 2])];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    const engine::SizeI out = null.OutputSize();
    return area / (static_cast<double>(out.width) * out.height);
}

void BM_HomeFrameNull(benchmark::State& state) {
    engine::NullRenderer null;
    Home home(&null);
    for (auto _ : state) home.Frame(null);
    state.counters["triangles"] = null.lastFrame().triangles;
    state.counters["texts"] = null.lastFrame().texts;
    state.counters["drawCalls"] = null.lastFrame().drawCalls;
    null.isRecording = true;
    home.game.world().render().Render(null);
    state.counters["triangleScreens"] = TriangleScreens(null);
    state.counters["uiDirtyAfterFrame"] = home.game.world().ui().isDirty() ? 1 : 0;
}
BENCHMARK(BM_HomeFrameNull)->Unit(benchmark::kMicrosecond);

void BM_HomeFrameSoftwareRenderer(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::SdlRenderer> sdl = engine::SdlRenderer::CreateOffscreen({1920, 1080}, error);
    if (sdl == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    Home home(sdl.get());
    for (int i = 0; i < 3; ++i) home.Frame(*sdl);
    const double start = ProcessSeconds();
    for (auto _ : state) home.Frame(*sdl);
    state.counters["coreAt60"] = (ProcessSeconds() - start) / static_cast<double>(state.iterations()) * 60.0;
    // A second of the game's own loop, which draws only frames that differ.
    const double stillStart = ProcessSeconds();
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        home.scene.Frame(1.0f / 60.0f);
        if (home.game.world().IsPictureStill()) continue;
        home.game.world().render().Render(*sdl);
        sdl->Present();
        ++drawn;
    }
    state.counters["coreAt60WhenStill"] = ProcessSeconds() - stillStart;
    state.counters["framesDrawnWhenStill"] = drawn;
    home.game.world().ui().SetRenderer(nullptr);
}
BENCHMARK(BM_HomeFrameSoftwareRenderer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
