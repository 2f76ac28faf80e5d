#pragma once

#include <array>
#include <vector>

#include "game/combat/BulletAbstract.hpp"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

// The rocket launcher's rocket. It bursts on the first rider of the target side or
// piece of ground it touches, hurting every body of the target side within `radius`
// (the shooter's side is spared) and throwing them up; riders know a blast by this
// exact class. A burst rocket stays, invisible, until its sound has played out.
class Rocket : public BulletAbstract {
public:
    float radius = 1.0f;
    bool wasExploded = false;
    engine::AudioSource* audio = nullptr;
    std::vector<const engine::AudioClip*> explodeSFX;
    engine::GameObject* sr = nullptr;         // the rocket's picture
    engine::ParticleSystem* smoke = nullptr;  // its exhaust trail
    float fadeTime = 6.0f;                    // invisible this long after the blast
    float blastDrop = 0.2f;                   // the ground blast shows this far below

    void SetUp(float damage) override;
    void Update() override;
    void FixedUpdate() override;
    void OnHit(engine::Collider2D* other) override;
    void Hide();

private:
    std::array<engine::Collider2D*, 64> found_{};
};

}  // namespace game
