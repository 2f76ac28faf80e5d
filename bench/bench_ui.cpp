// A typical menu frame (a dozen buttons, labels, bars, a switch, a slider, a name field
// and a scrolling shop list with prices) drawn through the UI toolkit: what a static
// screen costs, what one changing counter costs, what a full rebuild costs, and what the
// software renderer spends filling the pixels. "triangleScreens" is how many full screens
// of pixels the frame's triangles cover (text not counted): a screen drawn about once is
// near 1.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/engine/ui/SampleMenu.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/UISystem.hpp"

using namespace engine;

namespace {

struct MenuScene {
    Scene scene;
    Input* input = nullptr;
    RenderSystem* render = nullptr;
    UISystem* ui = nullptr;
    std::unique_ptr<UIFactory> factory;
    std::unique_ptr<testing::SampleMenu> menu;

    explicit MenuScene(Renderer* renderer) {
        input = scene.AddSystem<Input>();
        input->actions().LoadDefaults({{"MenuDown", "Key:Down"}, {"MenuConfirm", "Key:Enter"}});
        input->SetWindowSize(1920, 1080);
        render = scene.AddSystem<RenderSystem>(scene);
        ui = scene.AddSystem<UISystem>(scene);
        ui->SetRenderer(renderer);
        factory = std::make_unique<UIFactory>(scene);
        menu = std::make_unique<testing::SampleMenu>(*factory);
        // A home screen opens on its play button (a focused text field would blink).
        scene.Frame(1.0f / 60.0f);
        ui->router().SetFocus(menu->play);
    }
};

// Seconds of CPU the whole process spent, every thread included (a GL driver's too).
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double TriangleScreens(const NullRenderer& null) {
    const auto& v = null.recordedVertices();
    const auto& idx = null.recordedIndices();
    double area = 0.0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex& a = v[static_cast<size_t>(idx[i])];
        const Vertex& b = v[static_cast<size_t>(idx[i + 1])];
        const Vertex& c = v[static_cast<size_t>(idx[i + 2])];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    const SizeI out = null.OutputSize();
    return area / (static_cast<double>(out.width) * out.height);
}

void Report(benchmark::State& state, MenuScene& s, const NullRenderer& null) {
    state.counters["triangles"] = null.lastFrame().triangles;
    state.counters["texts"] = null.lastFrame().texts;
    state.counters["drawCalls"] = null.lastFrame().drawCalls;
    state.counters["canvasRebuilds"] = s.menu->canvas->rebuildCount();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Nothing moves: the kept geometry is copied, nothing is laid out or rebuilt.
void BM_MenuFrameStatic(benchmark::State& state) {
    NullRenderer null;
    MenuScene s(&null);
    for (int i = 0; i < 3; ++i) {
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(null);
        null.Present();
    }
    for (auto _ : state) {
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(null);
        null.Present();
    }
    Report(state, s, null);
    null.isRecording = true;
    s.render->Render(null);
    state.counters["triangleScreens"] = TriangleScreens(null);
}
BENCHMARK(BM_MenuFrameStatic)->Unit(benchmark::kMicrosecond);

// The frame loop asks first and draws nothing when the UI did not change.
void BM_MenuFrameSkippedWhenClean(benchmark::State& state) {
    NullRenderer null;
    MenuScene s(&null);
    s.scene.Frame(1.0f / 60.0f);
    s.render->Render(null);
    int64_t drawn = 0;
    for (auto _ : state) {
        s.scene.Frame(1.0f / 60.0f);
        if (s.ui->isDirty()) {
            s.render->Render(null);
            ++drawn;
        }
    }
    state.counters["framesDrawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_MenuFrameSkippedWhenClean)->Unit(benchmark::kMicrosecond);

// A coin counter ticking every frame: only its own small canvas rebuilds.
void BM_MenuFrameCounterTicking(benchmark::State& state) {
    NullRenderer null;
    MenuScene s(&null);
    int coins = 0;
    std::string text;
    for (auto _ : state) {
        text = std::to_string(++coins) + " <sprite=0>";
        s.menu->coins->SetText(text);
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(null);
        null.Present();
    }
    Report(state, s, null);
    state.counters["counterRebuilds"] = s.menu->counter->rebuildCount();
}
BENCHMARK(BM_MenuFrameCounterTicking)->Unit(benchmark::kMicrosecond);

// The worst case: the whole menu moves every frame (an open tween on its root), so it is
// laid out and re-copied each time; graphics keep their triangles.
void BM_MenuFrameWholeScreenTween(benchmark::State& state) {
    NullRenderer null;
    MenuScene s(&null);
    RectTransform* root = s.menu->canvas->rectTransform();
    int frame = 0;
    for (auto _ : state) {
        root->SetScale(0.9f + 0.1f * static_cast<float>(frame++ % 10) / 10.0f);
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(null);
        null.Present();
    }
    Report(state, s, null);
}
BENCHMARK(BM_MenuFrameWholeScreenTween)->Unit(benchmark::kMicrosecond);

// Every graphic rebuilt every frame (each text changes): tessellation and text layout.
void BM_MenuFrameEverythingRebuilt(benchmark::State& state) {
    NullRenderer null;
    MenuScene s(&null);
    int frame = 0;
    for (auto _ : state) {
        // A new pixel size invalidates every graphic, as a window resize does.
        null.SetOutputSize(frame++ % 2 == 0 ? SizeI{1600, 900} : SizeI{1920, 1080});
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(null);
        null.Present();
    }
    Report(state, s, null);
}
BENCHMARK(BM_MenuFrameEverythingRebuilt)->Unit(benchmark::kMicrosecond);

// Draws the menu every frame into `renderer` and reports what a frame costs, and what
// drawing only the frames in which the UI changed costs: at 60 frames a second `coreAt60`
// and `coreAt60WhenClean` of one core, every thread of the process counted.
void RunRendered(benchmark::State& state, Renderer& renderer) {
    MenuScene s(&renderer);
    for (int i = 0; i < 3; ++i) {
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(renderer);
        renderer.Present();
    }
    const double start = ProcessSeconds();
    for (auto _ : state) {
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(renderer);
        renderer.Present();
    }
    const double spent = ProcessSeconds() - start;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["coreAt60"] = spent / frames * 60.0;
    // The same second of frames, drawn only when something changed.
    const double cleanStart = ProcessSeconds();
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        s.scene.Frame(1.0f / 60.0f);
        if (!s.ui->isDirty()) continue;
        s.render->Render(renderer);
        renderer.Present();
        ++drawn;
    }
    state.counters["coreAt60WhenClean"] = ProcessSeconds() - cleanStart;
    state.counters["framesDrawnWhenClean"] = drawn;
}

// SDL's software renderer filling a 1920 x 1080 image: the pixels themselves.
void BM_MenuFrameSoftwareRenderer(benchmark::State& state) {
    std::string error;
    std::unique_ptr<SdlRenderer> sdl = SdlRenderer::CreateOffscreen({1920, 1080}, error);
    if (sdl == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunRendered(state, *sdl);
}
BENCHMARK(BM_MenuFrameSoftwareRenderer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A 1920 x 1080 window with the renderer SDL picks (SDL_RENDER_DRIVER chooses; under Xvfb
// it is Mesa's software GL, whose threads fill the pixels). Skipped without a display.
void BM_MenuFrameWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Window::Options options;
    options.size = {1920, 1080};
    options.hasIcon = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, error);
    std::unique_ptr<SdlRenderer> sdl = window != nullptr ? SdlRenderer::Create(*window, error) : nullptr;
    if (sdl == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(sdl->backendName() + (sdl->hasVsync() ? ", vsync" : ""));
    RunRendered(state, *sdl);
    sdl.reset();
}
BENCHMARK(BM_MenuFrameWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
