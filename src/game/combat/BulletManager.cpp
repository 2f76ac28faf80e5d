#include "game/combat/BulletManager.hpp"

#include <string>

#include "game/combat/ProjectileTuning.hpp"

namespace game {

engine::ComponentPool<BulletAbstract>& BulletManager::Pool(BulletType type) {
    const auto index = static_cast<size_t>(type);
    engine::ComponentPool<BulletAbstract>& pool = pools_.at(index);
    if (!pool.hasTemplate() && prefabs[index]) {
        pool.SetTemplate(scene(), prefabs[index], transform());
        // A projectile's own SetUp shows it, after it left wherever it was stuck.
        pool.activateOnGet = false;
        pool.onCreate = [this, type, &pool](BulletAbstract& b) {
            b.type = type;
            b.manager = this;
            // Named by its place in the pool: the names never draw on the race's random numbers.
            b.gameObject()->name =
                std::string(ProjectileTuning::KindName(type)) + std::to_string(pool.size());
        };
    }
    return pool;
}

BulletAbstract* BulletManager::Get(BulletType type) {
    BulletAbstract* bullet = Pool(type).Get();
    if (bullet == nullptr) return nullptr;
    // A stuck arrow comes back from the rider or ground that carried it.
    if (bullet->transform()->parent() != transform()) bullet->transform()->SetParent(transform(), true);
    return bullet;
}

void BulletManager::Prewarm() {
    for (int i = 0; i < kBulletTypeCount; ++i) {
        const auto type = static_cast<BulletType>(i);
        Pool(type).Prewarm(poolSizes[static_cast<size_t>(i)]);
    }
}

bool BulletManager::Release(BulletAbstract* bullet) {
    if (bullet == nullptr) return false;
    const bool released = pools_[static_cast<size_t>(bullet->type)].Release(bullet);
    if (!released) bullet->gameObject()->SetActive(false);
    return released;
}

void BulletManager::ClearUnuse() {
    for (engine::ComponentPool<BulletAbstract>& pool : pools_) {
        for (BulletAbstract* b : pool.members()) {
            if (b->isDead && pool.IsInUse(b)) b->Deactive();
        }
    }
}

void BulletManager::ClearAll() {
    for (engine::ComponentPool<BulletAbstract>& pool : pools_) {
        for (BulletAbstract* b : pool.members()) {
            if (pool.IsInUse(b) || b->IsActive()) b->Deactive();
        }
    }
}

}  // namespace game
