#pragma once

#include "engine/core/Component.hpp"
#include "game/combat/BlockType.hpp"

namespace engine {
class AudioClip;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelObjectRegistry;

// A colour-coded star floating over the track, collected by the player's catcher (the
// collider tagged "Ball"): it pops out of sight with a sparkle and tells the running
// level. It shows itself again whenever its round is set up for a race.
class Star : public engine::Component {
public:
    struct Def {
        BlockType blockType = BlockType::Yellow;
    };
    static void Register(LevelObjectRegistry& registry);

    engine::SpriteRenderer* sr = nullptr;
    BlockType blockType = BlockType::Yellow;
    engine::ParticleSystem* sparkle = nullptr;
    const engine::AudioClip* pickupSFX = nullptr;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Shows it afresh in its colour ("star_show_ani").
    void PostInit();
    // Hides it; run when its hide animation ends.
    void Deactive();

    [[nodiscard]] bool isShown() const { return state_ != State::Hidden; }
    [[nodiscard]] bool isCollected() const { return state_ == State::Hiding || state_ == State::Hidden; }

private:
    enum class State { Showing, Idle, Hiding, Hidden };
    // Fires the hide animation ("Hide").
    void Hide();

    State state_ = State::Hidden;
    float clock_ = 0.0f;
    float phase_ = 0.0f;
};

}  // namespace game
