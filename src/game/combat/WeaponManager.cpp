/*
 * Keeps one pool of weapons per template and lends them out by kind. Init fills the pools once,
 * from Start or from the first Get, whichever comes first; Get lends a hidden weapon, and
 * ClearUnuse and ClearAll hide weapons and hand them back. CountKill keeps the kill tally and does
 * not touch the pools.
 */
#include "game/combat/WeaponManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "game/combat/BulletAbstract.hpp"
#include "game/combat/WeaponAbstract.hpp"

namespace game {

// The templates must be in `prefabs` and poolSize set before the first call, since later calls
// return at once.
void WeaponManager::Init() {
    if (isInitialised_) return;
    isInitialised_ = true;
    list.clear();
    for (size_t i = 0; i < prefabs.size(); ++i) {
        auto pool = std::make_unique<engine::ComponentPool<WeaponAbstract>>(scene(), prefabs[i], transform());
        pool->activateOnGet = false;  // mounting shows it, at the holder
        engine::ComponentPool<WeaponAbstract>* raw = pool.get();
        const std::string kind(i < kWeaponNames.size() ? kWeaponNames[i] : "Weapon");
        // Capturing the raw pointer is sound because the pool owns this callback and stays at the
        // same address when its unique_ptr moves into `list`. It has to be set before Prewarm, or
        // the first weapons would go unnamed.
        pool->onCreate = [raw, kind](WeaponAbstract& w) {
            w.gameObject()->name = kind + std::to_string(raw->size());
        };
        pool->Prewarm(poolSize);
        list.push_back(std::move(pool));
    }
}

WeaponAbstract* WeaponManager::Get(int type) {
    Init();
    if (type < 0 || type >= static_cast<int>(list.size())) {
        engine::Log::Error("no weapon template for kind " + std::to_string(type));
        return nullptr;
    }
    engine::ComponentPool<WeaponAbstract>& pool = *list[static_cast<size_t>(type)];
    if (pool.freeCount() == 0) {
        // Every one is out: the drop that has lain longest goes back before the pool grows.
        WeaponAbstract* oldest = nullptr;
        const double now = time().time;
        for (WeaponAbstract* w : pool.members()) {
            // Only a dead weapon without a parent that has lain for the full two seconds
            // qualifies. With drops at 7.0, 7.5 and 9.0 and the time at 10.0, the first two do,
            // and the one from 7.0 is taken.
            if (!w->isDead || w->parent != nullptr || now - w->droppedAt() < kRecycleAfter) continue;
            if (oldest == nullptr || w->droppedAt() < oldest->droppedAt()) oldest = w;
        }
        if (oldest != nullptr) {
            // The weapon is shut down before it is released, because the Get below may hand out
            // the same one at once.
            oldest->Deactive();
            pool.Release(oldest);
        }
    }
    return pool.Get();
}

void WeaponManager::ClearUnuse() {
    for (auto& pool : list) {
        // The predicate does the hiding itself; returning true then sends the weapon back to its
        // pool.
        pool->ReleaseIf([](WeaponAbstract& w) {
            if (!w.isDead) return false;
            w.Deactive();
            return true;
        });
    }
}

void WeaponManager::ClearAll() {
    for (auto& pool : list) {
        pool->ReleaseIf([](WeaponAbstract& w) {
            w.Deactive();
            return true;
        });
    }
}

void WeaponManager::CountKill(const engine::Component* sender) {
    // Stays -1 for a sender that is neither weapon nor projectile, null included, and the range
    // check then drops it. The same check guards the array against a firedBy that names no kind.
    int kind = -1;
    if (const auto* weapon = dynamic_cast<const WeaponAbstract*>(sender))
        kind = static_cast<int>(weapon->type);
    if (const auto* bullet = dynamic_cast<const BulletAbstract*>(sender)) kind = bullet->firedBy;
    if (kind >= 0 && kind < kWeaponKindCount) ++tally.kills[static_cast<size_t>(kind)];
}

// Unlike Get this does not build the pools, so before Init it answers 0, as it does for an unknown
// kind.
int WeaponManager::PoolSize(int type) const {
    return type >= 0 && type < static_cast<int>(list.size()) ? list[static_cast<size_t>(type)]->size() : 0;
}

int WeaponManager::InUse(int type) const {
    return type >= 0 && type < static_cast<int>(list.size()) ? list[static_cast<size_t>(type)]->inUseCount()
                                                             : 0;
}

}  // namespace game
