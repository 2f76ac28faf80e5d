#pragma once

#include "engine/core/Component.hpp"

namespace game {

// The projectile pools.
class BulletManager : public engine::Component {
public:
    static BulletManager* Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void ClearAll() {}
    void ClearUnuse() {}
};

}  // namespace game
