// Frame cost of the world batching path: 2,000 sprite renderers of about 40 triangles
// each, sorted, culled and copied into one draw list, submitted to the null renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteBuilder.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tessellator.hpp"

using namespace engine;

namespace {

// Roughly a prop of the track: a body, a wheel and a light, hard-edged to land on ~40
// triangles.
Sprite MakeProp() {
    const Color ink{0.1f, 0.1f, 0.12f, 1.0f};
    return SpriteBuilder()
        .FeatherPixels(0)
        .Polygon({{-0.4f, -0.2f}, {0.4f, -0.2f}, {0.5f, 0.1f}, {0.1f, 0.3f}, {-0.3f, 0.25f}},
                 ShapeStyle::Filled(Color{0.8f, 0.2f, 0.2f, 1.0f}))
        .Circle({0.2f, -0.2f}, 0.12f, ShapeStyle::Filled(ink))
        .Circle({-0.25f, -0.2f}, 0.08f, ShapeStyle::Filled(ink))
        .Capsule({-0.3f, 0.0f}, {0.0f, 0.1f}, 0.04f, ShapeStyle::Filled(Color::White()))
        .Build();
}

void BM_RenderSystemBatching(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    auto* render = scene.AddSystem<RenderSystem>(scene);
    scene.CreateObject("Camera")->AddComponent<Camera>();
    const Sprite prop = MakeProp();
    for (int i = 0; i < count; ++i) {
        GameObject* go = scene.CreateObject("Prop" + std::to_string(i));
        // Spread over a view and a half so culling has work to do too.
        const float x = std::fmod(static_cast<float>(i) * 0.37f, 22.0f) - 11.0f;
        const float y = std::fmod(static_cast<float>(i) * 0.23f, 8.0f) - 4.0f;
        go->transform().SetLocalPose({x, y}, static_cast<float>(i % 360));
        go->transform().SetInterpolated(i % 4 == 0);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = &prop;
        r->sortingOrder = i % 8;
        r->flipX = i % 2 == 0;
        if (i % 3 == 0) r->color = Color{1.0f, 0.9f, 0.8f, 1.0f};
    }
    render->AddOverlay([](CanvasPainter& p) {
        p.FillRoundedRect({40, 40, 400, 100}, 20, Color{0.1f, 0.1f, 0.2f, 0.8f});
        TextStyle style;
        style.size = 40;
        p.Text("Lap 1/3", {60, 60}, style);
    });
    NullRenderer null;
    scene.Frame(1.0f / 60.0f);
    for (int i = 0; i < 3; ++i) render->Render(null);  // warm the buffers

    for (auto _ : state) {
        render->Render(null);
        null.Present();
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = render->stats().triangles;
    state.counters["drawn"] = render->stats().drawn;
    state.counters["culled"] = render->stats().culled;
    state.counters["drawCalls"] = null.lastFrame().drawCalls;
    state.counters["trianglesPerSprite"] = static_cast<double>(prop.triangleCount());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSystemBatching)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// A level's ground piece of N surface points (hills, closed underneath), filled as the
// level builder fills it: the simplicity check and the ear clipping.
void BM_TessellateLongGround(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Vector2> outline;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i) * 0.1f;
        outline.push_back({x, 2.0f + std::sin(x * 0.7f) + 0.3f * std::sin(x * 2.9f)});
    }
    outline.push_back({outline.back().x, -8.0f});
    outline.push_back({0.0f, -8.0f});
    Tessellator tessellator;
    Mesh mesh;
    for (auto _ : state) {
        mesh.vertices.clear();
        mesh.indices.clear();
        benchmark::DoNotOptimize(tessellator.FillPolygon(mesh, outline, 0xFFFFFFFFu));
    }
}
BENCHMARK(BM_TessellateLongGround)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
