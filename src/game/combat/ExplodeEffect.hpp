#pragma once

#include <vector>

#include "game/combat/EffectAbstract.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

// A blast: a fireball or a burst of earth with its flying debris. One close to the
// camera shakes the view and gives the device a firm pulse; farther away only a faint one.
class ExplodeEffect : public EffectAbstract {
public:
    // The numbers the blast is felt with.
    static constexpr Jolt kJolt{4.5f, 0.1f, 0.1f, 50, 20};

    engine::ParticleSystem* ps = nullptr;
    std::vector<engine::ParticleSystem*> debris;

    using EffectAbstract::Active;
    void Active(engine::Vector3 pos) override;
    // Idle again, once the last particle has gone.
    void DonePlay();

    void Update() override;
};

}  // namespace game
