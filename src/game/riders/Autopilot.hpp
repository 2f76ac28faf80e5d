#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"
#include "game/riders/ProbeMemo.hpp"

namespace engine {
class Input;
}

namespace game {

class PlayerController;
class SwingThornTrap;

// Rides the player's bike through the same actions a person presses: holds the
// throttle so every gas portion becomes a boost, jumps at steps, gaps and traps it
// senses ahead (timed to carry the bike over them), or when the bike has stopped making
// progress, and waits short of a swinging thorn until it can pass under it.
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
    void MeasureBike();
    void WatchSwing();
    const SwingThornTrap* SwingAhead() const;
    bool PassesClean(const SwingThornTrap& swing, float speed, bool fromStandstill) const;
    static float SweepOf(const SwingThornTrap& swing);
    static bool IsSwingingAway(const SwingThornTrap& swing);
    float maxSpeedNow() const;

    // The reach of the parts of the bike a trap feels, from where the bike stands on the
    // ground: behind, ahead, and the lowest above the ground.
    struct Reach {
        float back = 0.0f;
        float front = 0.0f;
        float low = 0.0f;
    };
    Reach sting_;            // what trigger traps feel
    Reach blow_;             // what a thorn's solid feels
    float riderTop_ = 1.9f;  // the top of the rider above the ground
    bool isMeasured_ = false;
    bool isWaiting_ = false;  // stopped short of a swinging bar
    bool isTapping_ = false;  // the brake pressed to be let go at once: a dead stop
    float waited_ = 0.0f;
    static constexpr float kLongestWait = 4.0f;  // s; two swings

    engine::Input* input_ = nullptr;
    engine::ActionId throttle_, jump_, duck_, brake_;
    bool jumpHeld_ = false;
    bool duckHeld_ = false;
    bool brakeHeld_ = false;
    float cooldown_ = 0.0f;
    float stuckTimer_ = 0.0f;
    float lastX_ = -1000.0f;
    // The track probes run at most once per physics step.
    ProbeMemo probe_;
};

}  // namespace game
