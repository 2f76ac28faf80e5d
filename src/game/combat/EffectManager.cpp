/*
 * Keeps one pool of effect instances per template and serves requests by effect number. Init
 * builds the pools, either from Start or from the first Get if that comes earlier. The Play and
 * Show calls for numbered effects go through Get, which finds an idle instance, and then Active,
 * which starts it. Fireworks bypass the pools and are played directly on their particle systems.
 */
#include "game/combat/EffectManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/riders/CameraFlow.hpp"

namespace game {

// `count` is how many to add, while Prewarm takes the new total. With 10 instances and a count of
// 1 it asks for 11, and only the new one at place 10 is deactivated, so effects already playing
// are left alone.
void EffectManager::Add(engine::ComponentPool<EffectAbstract>& pool, int count) {
    // The engine pool builds, owns and orders the instances; which of them is busy is
    // each effect's own business (a blood splash never is), so the pool is only asked
    // to grow.
    const int first = pool.size();
    pool.Prewarm(first + count);
    for (int i = first; i < pool.size(); ++i) pool.members()[static_cast<size_t>(i)]->Deactive();
}

void EffectManager::Init() {
    if (isInitialised_) return;
    isInitialised_ = true;
    list.clear();
    list.reserve(prefabs.size());
    for (const engine::Template& prefab : prefabs) {
        auto pool = std::make_unique<engine::ComponentPool<EffectAbstract>>(scene(), prefab, transform());
        // Set before Add, so that the instances built there already get their manager.
        pool->onCreate = [this](EffectAbstract& e) { e.manager = this; };
        Add(*pool, kPoolSize);
        list.push_back(std::move(pool));
    }
}

EffectAbstract* EffectManager::Get(int type) {
    if (!isInitialised_) Init();
    if (type < 0 || type >= static_cast<int>(list.size())) {
        engine::Log::Error("no effect number " + std::to_string(type));
        return nullptr;
    }
    engine::ComponentPool<EffectAbstract>& pool = *list[static_cast<size_t>(type)];
    // Busy is read from isUsing alone, so two Get calls with no Active between them return the
    // same instance.
    for (EffectAbstract* e : pool.members()) {
        if (!e->isUsing) return e;
    }
    Add(pool, 1);
    // Add has just appended one, so the last member is the fresh idle instance.
    return pool.size() > 0 ? pool.members().back() : nullptr;
}

int EffectManager::PoolSize(int type) const {
    if (type < 0 || type >= static_cast<int>(list.size())) return 0;
    return list[static_cast<size_t>(type)]->size();
}

EffectAbstract* EffectManager::PlayAt(int type, engine::Vector3 pos) {
    EffectAbstract* e = Get(type);
    if (e != nullptr) e->Active(pos);
    return e;
}

EffectAbstract* EffectManager::PlayAt(int type, engine::Vector3 pos, engine::Vector3 direction) {
    EffectAbstract* e = Get(type);
    if (e != nullptr) e->Active(pos, direction);
    return e;
}

void EffectManager::PlayGroundBlast(engine::Vector3 pos) {
    PlayAt(kGroundBlast, pos);
    PlayAt(kGroundBlast2, pos);
}

void EffectManager::PlayExplosion(engine::Vector3 pos) {
    PlayAt(kExplosion, pos);
    PlayAt(kExplosion2, pos);
}

void EffectManager::ShowNumber(engine::Transform* parent, int damage, engine::Color color,
                               BikeControllerAbstract* bike) {
    if (EffectAbstract* e = Get(kFloatingNumber)) e->Active(parent, damage, color, bike);
}

void EffectManager::ShowText(engine::Transform* parent, const std::string& text, engine::Color color,
                             BikeControllerAbstract* bike) {
    if (EffectAbstract* e = Get(kFloatingText)) e->Active(parent, text, color, bike);
}

void EffectManager::PlayFireWork() {
    for (engine::ParticleSystem* ps : fireworks) ps->Play();
}

void EffectManager::PlayFireWork2() {
    // The position is taken once per call, before the systems start; the holder does not follow
    // the camera afterwards.
    if (firework != nullptr) firework->SetLocalPosition(CameraFlow::Instance->transform()->localPosition());
    for (engine::ParticleSystem* ps : fireworks2) ps->Play();
}

}  // namespace game
