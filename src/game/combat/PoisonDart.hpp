#pragma once

#include "game/combat/Arrow.hpp"

namespace game {

// The poison gun's dart: it flies, sticks and bounces like an arrow, and poisons the
// rider it sticks in (three ticks of `poisonShare` of its damage) with a green puff.
class PoisonDart : public Arrow {
public:
    float poisonShare = 0.5f;

    void OnHit(engine::Collider2D* other) override;
};

}  // namespace game
