// The engine pool on the path of every shot: handing out and taking back members of a
// warm pool the size of a busy race's projectiles.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/ComponentPool.hpp"
#include "engine/core/Scene.hpp"

namespace {

class Shot : public engine::Component {
public:
    float damage = 0.0f;
};

engine::GameObject* MakeShot(engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* root = scene.CreateObject("Shot", parent);
    root->AddComponent<Shot>();
    scene.CreateObject("Trail", root);
    return root;
}

// Fires `range(0)` shots out of a pool that size, then takes them all back.
void BM_PoolGetRelease(benchmark::State& state) {
    const int shots = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::ComponentPool<Shot> pool(scene, MakeShot);
    pool.Prewarm(shots);
    std::vector<Shot*> live;
    live.reserve(static_cast<size_t>(shots));
    for (auto _ : state) {
        for (int i = 0; i < shots; ++i) live.push_back(pool.Get());
        for (Shot* s : live) pool.Release(s);
        live.clear();
    }
    state.SetItemsProcessed(state.iterations() * shots);
}
BENCHMARK(BM_PoolGetRelease)->Arg(16)->Arg(100);

}  // namespace
