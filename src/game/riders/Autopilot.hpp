#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"
#include "game/riders/ProbeMemo.hpp"

namespace engine {
class Input;
class Transform;
}  // namespace engine

namespace game {

class PlayerController;
class Sentry;
class SwingThornTrap;

// How far the autopilot lets a bot be for a shot, in units along the track, and how far
// above or below the bike; a front gun reaches about as far as the bots' own.
struct AutopilotReach {
    static constexpr float kFrontNear = 0.3f;
    static constexpr float kFrontFar = 7.0f;
    static constexpr float kRearNear = -0.3f;
    static constexpr float kRearFar = -6.0f;
    static constexpr float kHeight = 2.5f;
};

// Rides the player's bike through the same actions a person presses: holds the
// throttle so every gas portion becomes a boost, jumps at steps, gaps and traps it
// senses ahead (timed to carry the bike over them), or when the bike has stopped making
// progress, and waits short of a swinging thorn until it can pass under it. It holds a
// weapon's trigger while a bot is within its reach: ahead of the bike for the front
// weapon, behind it for the rear one; and it waits short of a sentry's beam until it
// can ride through between two shots.
class Autopilot : public engine::Component {
public:
    PlayerController* player = nullptr;
    // Looks at the track as it does when it rides but presses nothing: a replay of its
    // run plays back with it watching. Its probes are physics queries, and a query syncs
    // the bodies moved since the last step at that moment rather than at the step, which
    // orders Box2D's contacts differently; without the same queries a playback drifts.
    bool isWatchOnly = false;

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

    // Whether a live bot on the player's round is between `nearX` and `farX` units
    // ahead of the bike (negative: behind it) and roughly level with it.
    bool TargetBetween(float nearX, float farX) const;
    // Whether a sentry's beam just ahead will burn before the bike is through it.
    bool MustWaitForSentry();
    void FindSentries();

    engine::Input* input_ = nullptr;
    engine::ActionId throttle_, jump_, duck_, brake_, fire1_, fire2_, confirm_;
    bool confirmHeld_ = false;
    bool isWaitingForSentry_ = false;
    // The sentries of the round the player rides, found again when the scene changes.
    std::vector<Sentry*> sentries_;
    const engine::Transform* sentriesOf_ = nullptr;
    uint64_t sentriesVersion_ = 0;
    // The sentry it set off past from a standstill: no more waiting for that one.
    const Sentry* goingFor_ = nullptr;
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
