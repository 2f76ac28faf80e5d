// Particle systems and trails: one frame's simulation and drawing of a busy race scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace {

using engine::ParticleSystem;

constexpr int kSystems = 20;
// Serves as both the particle cap and the emission rate per second, which agree only while a
// particle lives one second.
constexpr int kLive = 200;
constexpr float kDt = 1.0f / 60.0f;

// Twenty effects with 200 live particles each, in every look, emitters moving as bikes do.
struct ParticleScene {
    engine::Scene scene{7};
    std::vector<ParticleSystem*> systems;
    engine::DrawList list;
    int frame = 0;

    ParticleScene() {
        const ParticleSystem::Look looks[] = {ParticleSystem::Look::SoftCircle, ParticleSystem::Look::Circle,
                                              ParticleSystem::Look::Square, ParticleSystem::Look::Streak,
                                              ParticleSystem::Look::Sparkle};
        for (int i = 0; i < kSystems; ++i) {
            const engine::Scene::BuildScope scope = scene.Build();
            auto* ps = scene.CreateObject("Effect" + std::to_string(i))->AddComponent<ParticleSystem>();
            // The 5 must match the length of looks; twenty systems then give four of each look.
            ps->look = looks[i % 5];
            ps->maxParticles = kLive;
            // Both ends are equal, so every particle lives one second: 200 emitted a second times
            // 1 s gives 200 alive. Another lifetime needs another rate to hold that count.
            ps->startLifetime = {1.0f, 1.0f};
            // Exactly kLive alive at once in the steady state.
            ps->rateOverTime = static_cast<float>(kLive);
            ps->startSpeed = {0.5f, 2.0f};
            ps->startSize = {0.1f, 0.35f};
            ps->sizeOverLifetime = {0.6f, 1.8f};
            ps->gravityModifier = -0.5f;
            ps->drag = 1.0f;
            ps->shape = ParticleSystem::EmitterShape::Circle;
            ps->shapeRadius = 0.3f;
            ps->angularVelocity = {-90.0f, 90.0f};
            ps->transform()->SetPosition({-6.0f + 0.6f * static_cast<float>(i), 0.0f});
            systems.push_back(ps);
        }
        // 90 steps of 1/60 s are 1.5 s, longer than a particle's life, so births and deaths
        // balance before timing starts.
        for (int i = 0; i < 90; ++i) Step();
    }

    void Step() {
        ++frame;
        const float t = static_cast<float>(frame) * kDt;
        for (size_t i = 0; i < systems.size(); ++i) {
            engine::Transform* tr = systems[i]->transform();
            // Only the height changes, each emitter one radian ahead of the one before; at frame
            // 30, t is 0.5 and the first stands at sin(1), about 0.84.
            tr->SetPosition({tr->position().x, std::sin(t * 2.0f + static_cast<float>(i))});
        }
        scene.Frame(kDt);
        scene.BeginRender();
        // Without this the list would keep every earlier step's triangles, and the cost and the
        // count would grow with the run.
        list.Clear();
        for (ParticleSystem* ps : systems) ps->Draw(list, ps->transform()->RenderMatrix());
    }
};

void BM_ParticlesUpdateAndDraw(benchmark::State& state) {
    ParticleScene s;
    for (auto _ : state) {
        s.Step();
        benchmark::DoNotOptimize(s.list.triangleCount());
    }
    // Counted after the loop, so outside the timing; a full load is 20 x 200 = 4000.
    int live = 0;
    for (const ParticleSystem* ps : s.systems) live += ps->particleCount();
    state.counters["particles"] = static_cast<double>(live);
    state.counters["triangles"] = static_cast<double>(s.list.triangleCount());
}
BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// Six riders' boost trails, a point a frame.
void BM_TrailsDraw(benchmark::State& state) {
    engine::Scene scene(3);
    std::vector<engine::TrailRenderer*> trails;
    for (int i = 0; i < 6; ++i) {
        auto* trail = scene.CreateObject("Trail" + std::to_string(i))->AddComponent<engine::TrailRenderer>();
        trail->time = 0.5f;
        // A frame moves a trail 12 / 60 = 0.2 units along x, well over this distance, so no
        // frame's point is too close to the last.
        trail->minVertexDistance = 0.05f;
        trails.push_back(trail);
    }
    engine::DrawList list;
    float t = 0.0f;
    for (auto _ : state) {
        t += kDt;
        // No scene frame runs here, so the clock is moved by hand, in step with t.
        scene.time.time += kDt;
        list.Clear();
        for (size_t i = 0; i < trails.size(); ++i) {
            const engine::Vector2 at{t * 12.0f, std::sin(t * 3.0f + static_cast<float>(i))};
            // The position goes in through the matrix; the trail's own object never moves.
            trails[i]->Draw(list, engine::Affine2::TRS(at, 0.0f, {1.0f, 1.0f}));
        }
        benchmark::DoNotOptimize(list.triangleCount());
    }
    // The last iteration's triangles alone, as the list is cleared each time.
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_TrailsDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
