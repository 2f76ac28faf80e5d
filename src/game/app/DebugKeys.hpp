#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"

namespace engine {
class Input;
}

namespace game {

// Developer keys (--debug-keys): N fires the player's nitro, K kills the nearest bot,
// J kills the player, G mounts the next weapon kind on the player (each press the next
// of the twelve, in `Weapon` order) and V drops both of the player's weapons.
class DebugKeys : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Input* input_ = nullptr;
    engine::ActionId nitro_, killBot_, killPlayer_, giveWeapon_, dropWeapons_;
    int nextWeapon_ = 0;
};

}  // namespace game
