#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/core/Vector3.hpp"
#include "engine/render/Sprite.hpp"
#include "game/flow/GroundMaterial.hpp"

namespace engine {
class AudioClip;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelObjectRegistry;

// A wall of crates across the track, painted like ground from its own outline. The
// first catcher (a collider tagged "Catcher": the front of every bike) to reach it
// bursts it: the level is told, the wall goes and its boards tumble away. It stands
// again whenever its round is set up for a race.
class DestroyableBlock : public engine::Component {
public:
    struct Def {
        float width = 1.0f;
        float height = 1.6f;
    };
    static void Register(LevelObjectRegistry& registry);

    bool isDestroyed = false;
    GroundMaterial material;
    GroundMaterial moveMaterial;
    engine::Vector2 materialScale{1.0f, 1.0f};
    engine::Vector2 materialOffset{0.0f, 0.0f};
    std::vector<engine::Vector2> polygon;
    std::vector<int> triangulation;
    engine::Collider2D* solid = nullptr;
    std::vector<engine::Rigidbody2D*> pieces;  // its boards, switched off until it bursts
    std::vector<engine::Vector3> pieceStarts;  // where each board sits in the wall (x, y, angle)
    engine::ParticleSystem* burst = nullptr;
    const engine::AudioClip* breakSFX = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Makes it whole again.
    void PostInit();

private:
    void Burst();

    engine::Sprite look_;
    engine::SpriteRenderer* renderer_ = nullptr;
};

}  // namespace game
