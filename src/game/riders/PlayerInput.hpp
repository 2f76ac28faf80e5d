#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"

namespace engine {
class Input;
}

namespace game {

class PlayerController;

// Turns the named actions (keys, pads, touch buttons, the autopilot) into the
// player rider's controls, in press and release pairs. Fire is held, or toggled by a
// press for players who cannot hold a key (the settings' "FireMode").
class PlayerInput : public engine::Component {
public:
    PlayerController* player = nullptr;

    void Start() override;
    void Update() override;

private:
    engine::Input* input_ = nullptr;
    engine::ActionId throttle_, jump_, duck_, brake_, fire1_, fire2_;
    // "FireMode" 1: a press starts a weapon firing and the next stops it.
    bool isFireToggled_ = false;
    bool isFiring_[2] = {false, false};
    bool wasRiding_ = false;
};

}  // namespace game
