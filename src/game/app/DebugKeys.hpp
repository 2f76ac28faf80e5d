#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"

namespace engine {
class Input;
}

namespace game {

// Developer keys (--debug-keys): N fires the player's nitro, K kills the nearest bot,
// J kills the player. They stand in for the speed pads and weapons while those are built.
class DebugKeys : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Input* input_ = nullptr;
    engine::ActionId nitro_, killBot_, killPlayer_;
};

}  // namespace game
