#pragma once

#include "game/combat/EffectAbstract.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

// The splash of a hit on a rider. It never counts as busy: its pool keeps handing out
// the same splash, which each hit moves and restarts (the drops already flying stay
// where they are), and every hit hides it 2 s later.
class BloodEffect : public EffectAbstract {
public:
    static constexpr float kShowTime = 2.0f;

    engine::ParticleSystem* ps = nullptr;

    using EffectAbstract::Active;
    void Active(engine::Vector3 pos) override;
};

}  // namespace game
