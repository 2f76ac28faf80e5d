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
// throttle so every gas portion becomes a boost, jumps at steps and gaps it senses
// ahead, or when the bike has stopped making progress, and holds a weapon's trigger
// while a bot is within its reach: ahead of the bike for the front weapon, behind it
// for the rear one. It waits short of a sentry's beam until the beam has just gone
// out, then rides through before the next one.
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
    // Whether a live bot on the player's round is between `nearX` and `farX` units
    // ahead of the bike (negative: behind it) and roughly level with it.
    bool TargetBetween(float nearX, float farX) const;
    // Whether a sentry's beam just ahead will burn before the bike is through it.
    bool MustWaitForSentry();
    void FindSentries();

    engine::Input* input_ = nullptr;
    engine::ActionId throttle_, jump_, fire1_, fire2_, brake_;
    bool braking_ = false;
    // The sentries of the round the player rides, found again when the scene changes.
    std::vector<Sentry*> sentries_;
    const engine::Transform* sentriesOf_ = nullptr;
    uint64_t sentriesVersion_ = 0;
    // The sentry it set off past from a standstill: no more waiting for that one.
    const Sentry* goingFor_ = nullptr;
    bool jumpHeld_ = false;
    float cooldown_ = 0.0f;
    float stuckTimer_ = 0.0f;
    float lastX_ = -1000.0f;
    // The track probes run at most once per physics step.
    ProbeMemo probe_;
};

}  // namespace game
