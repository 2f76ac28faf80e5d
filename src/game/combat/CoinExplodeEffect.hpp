#pragma once

#include <vector>

#include "game/combat/EffectAbstract.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

// The shower of coins where a bot was taken out; idle again 2 s after it starts.
class CoinExplodeEffect : public EffectAbstract {
public:
    static constexpr float kPlayTime = 2.0f;

    engine::ParticleSystem* ps = nullptr;
    std::vector<engine::ParticleSystem*> debris;

    using EffectAbstract::Active;
    void Active(engine::Vector3 pos) override;
    void DonePlay();
};

}  // namespace game
