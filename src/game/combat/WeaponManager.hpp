#pragma once

#include "engine/core/Component.hpp"
#include "game/combat/Weapon.hpp"

namespace game {

class WeaponAbstract;

// Hands out weapon instances by kind and hides them again at round and level ends.
class WeaponManager : public engine::Component {
public:
    static WeaponManager* Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    // No weapon kinds are stocked yet: callers get nothing and mount nothing.
    virtual WeaponAbstract* Get(int kind);
    void ClearAll();
    void ClearUnuse();
};

}  // namespace game
