#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"

namespace engine {
class Input;
}

namespace game {

class PlayerController;

// Turns the named actions (keys, pads, touch buttons, the autopilot) into the
// player rider's controls, in press and release pairs.
class PlayerInput : public engine::Component {
public:
    PlayerController* player = nullptr;

    void Start() override;
    void Update() override;

private:
    engine::Input* input_ = nullptr;
    engine::ActionId throttle_, jump_, duck_, brake_, fire1_, fire2_;
};

}  // namespace game
