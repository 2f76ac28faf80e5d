#pragma once

#include <optional>
#include <span>

#include "engine/core/Published.hpp"

namespace engine {
class Transform;
}

namespace game {

class BotController;
class PlayerController;

// What a rider asks of the race it rides in. The level flow answers (the game's
// controller, for the level being played); riders never reach into the flow themselves,
// so the flow can own riders without riders knowing the flow.
//
// It may be absent (a test's lone bike, a figure on a menu): a rider asks nothing then.
class RaceHost : public engine::Published<RaceHost> {
public:
    // How far the race runs before `round` starts: the rounds' lengths before it, so
    // riders in different rounds compare as one distance. 0 without a race.
    virtual float DistanceBeforeRound(int round) const = 0;
    // The x of `round`'s own goal, or nothing when the race has no such round.
    virtual std::optional<float> GoalX(int round) const = 0;
    // The bots that joined the race, dead or alive; none without a race.
    virtual std::span<BotController* const> Bots() const = 0;
    // What `round`'s track and the objects on it hang under; nullptr without that round.
    virtual engine::Transform* RoundRoot(int round) const = 0;
    // Whether `ground` is part of the track of a round other than `round` (rounds lie one
    // below the other, close enough that a search for ground can reach the round above).
    virtual bool IsOtherRoundsTrack(const engine::Transform& ground, int round) const = 0;

    virtual void OnBotKilled(BotController& bot) = 0;
    // The player's death, once, after its own handling: the level decides what follows.
    virtual void OnPlayerDead(PlayerController& player) = 0;
    // A head shot landed (the call is rate-limited by the host).
    virtual void OnHeadShot() = 0;

protected:
    RaceHost() = default;
    ~RaceHost() = default;
};

}  // namespace game
