#pragma once

#include <array>
#include <vector>

#include "game/combat/BulletAbstract.hpp"

namespace engine {
class AudioSource;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The mine launcher's mine. Laid with no push, it falls until it lands on the ground,
// where it lies armed, blinking: the first contact that finds a wheel of the target
// side within `radius` sets it off, hurting every such rider and throwing it up (riders
// know a blast by this exact class). Still falling, it cannot be set off. Its fuse ends
// `timeOut` seconds after it was laid, and it goes off harmlessly.
class Mine : public BulletAbstract {
public:
    bool wasExploded = false;
    bool isGrounded = false;
    float radius = 2.0f;
    engine::AudioSource* audio = nullptr;
    std::vector<const engine::AudioClip*> explodeSFX;
    const engine::AudioClip* armSFX = nullptr;  // beeps when it lands
    engine::GameObject* sr = nullptr;           // the mine's picture
    engine::SpriteRenderer* lightSR = nullptr;  // its blinking lamp
    float timeOut = 3.0f;
    float fadeTime = 6.0f;

    void SetUp(float damage) override;
    void Update() override;
    void OnHit(engine::Collider2D* other) override;
    void Hide();

private:
    // Sets the mine down on the ground it met, upright on the slope.
    void Land();

    std::array<engine::Collider2D*, 64> found_{};
};

}  // namespace game
