#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentPool.hpp"
#include "engine/core/Published.hpp"
#include "engine/core/Scene.hpp"
#include "game/combat/BulletAbstract.hpp"
#include "game/combat/BulletType.hpp"

namespace game {

// The projectile pools, one per BulletType, built from the kinds' templates. Prewarmed
// when a level is set up; a pool grows by one only when every projectile it holds is
// in use (flying, stuck, or burst and still sounding). Projectiles live for the whole
// scene and are never destroyed.
class BulletManager : public engine::Component, public engine::Published<BulletManager> {
public:
    // Templates by BulletType value, and how many of each to make at level set-up.
    std::array<engine::Template, kBulletTypeCount> prefabs;
    std::array<int, kBulletTypeCount> poolSizes{};

    void Awake() override { Publish(); }

    // An idle projectile of `type`, under the manager and still hidden (its SetUp shows
    // it); nullptr when the kind has no template.
    BulletAbstract* Get(BulletType type);
    // Builds every pool up to its size; at level set-up, so nothing is built per shot.
    void Prewarm();
    // At the next round: hides what is spent but still shown.
    void ClearUnuse();
    // When the level is cleared: hides every projectile in use.
    void ClearAll();
    // A projectile going back to its pool (from its Deactive); false when it was not in use.
    bool Release(BulletAbstract* bullet);

    // The pool of `type`: its size, how many are in use, its members in creation order.
    const engine::ComponentPool<BulletAbstract>& list(BulletType type) const {
        return pools_[static_cast<size_t>(type)];
    }

private:
    engine::ComponentPool<BulletAbstract>& Pool(BulletType type);

    std::array<engine::ComponentPool<BulletAbstract>, kBulletTypeCount> pools_;
};

}  // namespace game
