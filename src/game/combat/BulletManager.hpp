#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

// The projectile pools.
class BulletManager : public engine::Component, public engine::Published<BulletManager> {
public:
    void Awake() override { Publish(); }
    void ClearAll() {}
    void ClearUnuse() {}
};

}  // namespace game
