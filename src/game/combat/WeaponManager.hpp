#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/combat/Weapon.hpp"

namespace game {

class WeaponAbstract;

// Hands out weapon instances by kind and hides them again at round and level ends.
class WeaponManager : public engine::Component, public engine::Published<WeaponManager> {
public:
    void Awake() override { Publish(); }

    // No weapon kinds are stocked yet: callers get nothing and mount nothing.
    virtual WeaponAbstract* Get(int kind);
    void ClearAll();
    void ClearUnuse();
};

}  // namespace game
