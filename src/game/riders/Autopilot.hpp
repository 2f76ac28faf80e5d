#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"
#include "game/riders/ProbeMemo.hpp"

namespace engine {
class Input;
}

namespace game {

class PlayerController;

// Rides the player's bike through the same actions a person presses: holds the
// throttle so every gas portion becomes a boost, jumps at steps, gaps and traps it
// senses ahead, or when the bike has stopped making progress, and ducks under a
// swinging thorn coming down at it.
class Autopilot : public engine::Component {
public:
    PlayerController* player = nullptr;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Hold(engine::ActionId action, bool held);
    bool WantsJump();
    bool TrapAhead();
    bool WantsDuck();

    engine::Input* input_ = nullptr;
    engine::ActionId throttle_, jump_, duck_;
    bool jumpHeld_ = false;
    bool duckHeld_ = false;
    float cooldown_ = 0.0f;
    float stuckTimer_ = 0.0f;
    float lastX_ = -1000.0f;
    // The track probes run at most once per physics step.
    ProbeMemo probe_;
};

}  // namespace game
