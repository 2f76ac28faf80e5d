#pragma once

#include <array>

#include "game/combat/BulletAbstract.hpp"

namespace game {

// The light laser's bolt: it goes through riders of either side, whoever fired it,
// hurting each one once, and ends on the first ground it meets.
class BulletSentry : public BulletAbstract {
public:
    void SetUp(float damage) override;
    void Update() override;
    void OnHit(engine::Collider2D* other) override;

private:
    // Riders this flight has hurt: a bolt meets a rider's bike and limbs one after another.
    std::array<const BikeControllerAbstract*, 8> hurt_{};
    int hurtCount_ = 0;
};

}  // namespace game
