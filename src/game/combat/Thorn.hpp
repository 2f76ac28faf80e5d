#pragma once

#include "game/combat/Obstance.hpp"

namespace game {

class LevelObjectRegistry;

// A solid thorn: besides the obstacle's trigger rule, every new collision with a rider
// of its sides (any of its colliders) hurts the rider by the full damage, bots
// included, even within the reload, and throws the rider away from the thorn.
class Thorn : public Obstance {
public:
    // A thorn mound on the track.
    struct Def {
        float scale = 0.65f;
        std::vector<std::string> targets{"Player", "Enemy"};
    };
    static void Register(LevelObjectRegistry& registry);

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    const BikeControllerAbstract* lastRider_ = nullptr;
    double lastHitAt_ = -1.0;
};

}  // namespace game
