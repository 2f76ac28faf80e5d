#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Vector2.hpp"

namespace engine {
class GameObject;
class Transform;
class HingeJoint2D;
class SpriteRenderer;
class Collider2D;
class ParticleSystem;
}  // namespace engine

namespace game {

// The figure's body parts. The values are the part numbers the skin table uses.
enum class FigurePart : int {
    ArmBack = 0,
    HandBack = 1,
    ArmFront = 2,
    HandFront = 3,
    Head = 4,
    Body = 5,
    LegBack = 6,
    FootBack = 7,
    LegFront = 8,
    FootFront = 9,
};

// The parts of one rider, named by the builder that made them. The rider code reaches
// every part through these names, never by child or joint order, so a part added to
// the template cannot shift another.
struct RiderParts {
    static constexpr int kFigureParts = 10;

    engine::Transform* figure = nullptr;
    engine::Transform* bike = nullptr;
    engine::Transform* rearWheel = nullptr;
    engine::Transform* handle = nullptr;
    std::array<engine::Transform*, 2> weaponHolders{};
    std::array<engine::Transform*, kFigureParts> figureParts{};
    // What draws each figure part; the skins dress these.
    std::array<engine::SpriteRenderer*, kFigureParts> looks{};
    // The colliders of the figure's arms and legs, and the two shapes on the bike that
    // stand in for them while the figure rides in the riding pose (one for the arms, one
    // for the legs, each round both sides' limbs): a hit there is a hit on the rider's
    // side tag either way, and two shapes cost the physics step far less than eight.
    std::array<engine::Collider2D*, 8> limbColliders{};
    std::array<engine::GameObject*, 2> limbCovers{};
    // The joint each weapon slot's mounted weapon hangs on (slot 0 front, slot 1 rear).
    std::array<engine::HingeJoint2D*, 2> weaponMounts{};
    // The wheels' axles in the bike body's own frame: a tilt turns about the wheel that
    // stays on the ground.
    engine::Vector2 rearAxle{-0.55f, 0.23f};
    engine::Vector2 frontAxle{0.55f, 0.23f};
    float wheelRadius = 0.28f;
    // The block of ice shown while frozen, and the shards it bursts into as it thaws.
    engine::GameObject* iceBlock = nullptr;
    engine::ParticleSystem* iceShatter = nullptr;

    engine::Transform* Part(FigurePart p) const { return figureParts[static_cast<size_t>(p)]; }
};

}  // namespace game
