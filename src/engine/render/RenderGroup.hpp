#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"

namespace engine {

class RenderSystem;

// How a whole object tree is drawn, set on the tree's root. The render system applies
// it to every drawable below (this object's own included):
//
//   - `isVisible` false hides them all. Only the drawing stops: behaviours, colliders,
//     particles and trails go on as before, so a part of the world that is out of play
//     for the eye (another lap of a race) can stay in play for the simulation.
//   - `isSortingGroup` paints the tree as one unit at `sortingOrder` among everything
//     else; inside it, its drawables sort by their own orders. Two characters made of
//     many parts then never interleave: one is drawn wholly over the other.
//
//   auto* group = rider->AddComponent<RenderGroup>();
//   group->isSortingGroup = true;
//   group->sortingOrder = 25;
//
// Groups nest: a tree is hidden when any group around it is. A drawable belongs to the
// nearest sorting group around it; sorting groups inside sorting groups are not nested
// in the paint order (the inner one simply wins).
class RenderGroup : public Component {
public:
    bool isVisible = true;
    bool isSortingGroup = false;
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // This group and every enabled group around it are visible.
    bool IsShown() const;
    // The nearest enabled group around this one, as the render system last resolved it.
    const RenderGroup* parentGroup() const { return parent_; }
    uint64_t enableOrder() const { return enableOrder_; }

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    RenderGroup* parent_ = nullptr;
    uint64_t enableOrder_ = 0;
};

}  // namespace engine
