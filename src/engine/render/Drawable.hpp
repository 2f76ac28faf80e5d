#pragma once

#include <cstdint>

#include "engine/core/Affine2.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Bounds2.hpp"

namespace engine {

class DrawList;
class RenderGroup;
class RenderSystem;

// Anything drawn in the world: sprites, lines, labels, and later particle systems and
// trails. While enabled it is listed with its scene's RenderSystem, which each frame
// sorts the list by (sortingOrder, order of enabling), culls what is out of view and asks
// the rest to append their triangles to the frame's DrawList.
//
// A subclass implements Draw and, to be culled, GetWorldBounds. Both get `world`, the
// transform's drawn pose for this frame (RenderMatrix: between the last two physics
// states for interpolated bodies); geometry simulated in world space (particles,
// trails) may ignore it.
class Drawable : public Component {
public:
    int sortingOrder = 0;

    // Registration with the render system; subclasses hook OnDrawableEnable/Disable.
    void OnEnable() final;
    void OnDisable() final;

    virtual void Draw(DrawList& list, const Affine2& world) = 0;
    // The world box this frame's geometry stays inside; false means never culled.
    virtual bool GetWorldBounds(const Affine2& world, Bounds2& out) const { return false; }

    bool isRegistered() const { return system_ != nullptr; }
    uint64_t enableOrder() const { return enableOrder_; }
    // The nearest enabled RenderGroup around it, as the render system last resolved it.
    const RenderGroup* group() const { return group_; }

protected:
    virtual void OnDrawableEnable() {}
    virtual void OnDrawableDisable() {}

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    RenderGroup* group_ = nullptr;
    uint64_t enableOrder_ = 0;
};

}  // namespace engine
