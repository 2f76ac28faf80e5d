#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class AudioClip;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelObjectRegistry;

// A pad on the track that fires a nitro boost in every rider, of either side, that rolls
// onto it (a rider already on nitro keeps the one it has). The pad lights up and zaps
// each time it fires.
class SpeedPad : public engine::Component {
public:
    struct Def {
        float width = 2.0f;
    };
    static void Register(LevelObjectRegistry& registry);

    // Its lights: a slow idle shimmer, a bright flash when it fires ("Active").
    engine::SpriteRenderer* glow = nullptr;
    engine::ParticleSystem* burst = nullptr;
    const engine::AudioClip* audio = nullptr;
    float flashTime = 0.6f;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void Update() override;

    // Plays the pad's firing: light, sparks and sound.
    void Active();
    [[nodiscard]] bool isFlashing() const { return flash_ > 0.0f; }

private:
    float flash_ = 0.0f;
    float clock_ = 0.0f;
};

}  // namespace game
