#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/combat/BulletType.hpp"

namespace game {

class BulletAbstract;

// The projectile pools.
class BulletManager : public engine::Component, public engine::Published<BulletManager> {
public:
    void Awake() override { Publish(); }
    // An idle projectile of `type`; nullptr while no projectile kinds are stocked.
    BulletAbstract* Get(BulletType) { return nullptr; }
    void ClearAll() {}
    void ClearUnuse() {}
};

}  // namespace game
