#pragma once

#include "game/combat/BulletAbstract.hpp"

namespace game {

// The submachine gun's bullet, and the heavy gun's slug: it hurts the first rider of
// the target side it meets (twice as much on the head) and is gone. It flies through
// everything else, ground included, until its flight time is up.
class Bullet : public BulletAbstract {
public:
    void Update() override;
    void OnHit(engine::Collider2D* other) override;
};

}  // namespace game
