#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/Sprite.hpp"
#include "game/flow/GroundMaterial.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A piece of track whose look is made from its own collider: at start it takes the
// collider's outline (an open surface is filled down to `bottom`), cuts it into
// triangles and paints it with its material; a piece on a body of its own (a moving
// platform) is painted with `moveMaterial`. A piece that already carries a sprite
// renderer keeps its drawing and is only tinted.
class Ground : public engine::Component {
public:
    GroundMaterial material;
    GroundMaterial moveMaterial;
    // Stretch and shift of the material's pattern, in units.
    engine::Vector2 materialScale{1.0f, 1.0f};
    engine::Vector2 materialOffset{0.0f, 0.0f};
    // The outline the look was built from, in this object's space.
    std::vector<engine::Vector2> polygon;
    // The outline cut into triangles: index triples into `polygon`.
    std::vector<int> triangulation;
    engine::Rigidbody2D* rb = nullptr;  // its own body, if any
    float bottom = -8.0f;               // where an open surface's fill ends
    uint32_t seed = 7;                  // places the pattern, the same on every run
    int sortingOrder = 20;

    void Start() override;

    // The collider's outline in its object's space: the surface of an open chain (with
    // `isOpenSurface` set), or the closed outline of a loop, polygon or box.
    static std::vector<engine::Vector2> Outline(const engine::Collider2D& collider, bool& isOpenSurface);
    // The look of an outline: `surface` is the top (an open surface, filled down to
    // `bottom`) or the whole closed outline.
    static engine::Sprite BuildLook(const std::vector<engine::Vector2>& surface, bool isOpenSurface,
                                    float bottom, const GroundMaterial& material, engine::Vector2 scale,
                                    engine::Vector2 offset, uint32_t seed);
    // The closed outline of a look: the surface with the bottom corners of its fill.
    static std::vector<engine::Vector2> FillOutline(const std::vector<engine::Vector2>& surface,
                                                    bool isOpenSurface, float bottom);

    [[nodiscard]] const engine::Sprite& look() const { return look_; }
    [[nodiscard]] engine::SpriteRenderer* lookRenderer() const { return renderer_; }

private:
    engine::Sprite look_;
    engine::SpriteRenderer* renderer_ = nullptr;
};

}  // namespace game
