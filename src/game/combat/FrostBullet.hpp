#pragma once

#include <vector>

#include "game/combat/BulletAbstract.hpp"

namespace game {

// The frost gun's shard: it freezes the first rider of the target side it meets,
// without hurting it, and is gone. Like a bullet it flies through the ground.
class FrostBullet : public BulletAbstract {
public:
    std::vector<const engine::AudioClip*> iceHitSFXs;
    const engine::AudioClip* iceImpactSFX = nullptr;

    void Update() override;
    void OnHit(engine::Collider2D* other) override;
};

}  // namespace game
