// One scene frame with 1,000 active components: the runtime's own cost per frame
// (fixed step dispatch, Update, sequences and delayed calls, LateUpdate).
#include <benchmark/benchmark.h>

#include "engine/core/Scene.hpp"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void FixedUpdate() override { angle += 0.5f; }
    void Update() override { transform()->SetLocalRotation(angle); }
    void LateUpdate() override { angle *= 0.999f; }
};

class Pulser : public engine::Component {
public:
    engine::Sequence Pulse() {
        for (;;) {
            co_await engine::Seconds(0.1);
            transform()->SetLocalScale({1.1f, 1.1f});
            co_await engine::NextFrame();
            transform()->SetLocalScale({1.0f, 1.0f});
        }
    }
    void Start() override { StartSequence(Pulse()); }
};

void BM_SceneFrame1000Components(benchmark::State& state) {
    engine::Scene scene(1);
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* root = scene.CreateObject("root");
        for (int j = 0; j < 9; ++j) {
            engine::GameObject* child = scene.CreateObject("child", root);
            child->AddComponent<Spinner>();
        }
        root->AddComponent<Pulser>();
    }
    scene.Step(120, 1.0f / 60.0f);  // warm up: pools filled, starts done
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(scene.componentCount());
}
BENCHMARK(BM_SceneFrame1000Components);

}  // namespace
