#pragma once

#include <vector>

#include "game/combat/EffectAbstract.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

// A puff that is only seen: the smoke after a blast, the dust of a ground hit, the
// frost and poison splashes of a projectile. No shake, no vibration.
class SmokeEffect : public EffectAbstract {
public:
    engine::ParticleSystem* ps = nullptr;
    std::vector<engine::ParticleSystem*> debris;

    using EffectAbstract::Active;
    void Active(engine::Vector3 pos) override;
    // Idle again, once the last particle has gone.
    void DonePlay();

    void Update() override;
};

}  // namespace game
