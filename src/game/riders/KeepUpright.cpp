/*
 * Copies the anchor's place each frame but not its rotation: the offset is added in world axes and
 * the object's own angle is set to 0.
 */
#include "game/riders/KeepUpright.hpp"

#include "engine/core/Transform.hpp"

namespace game {

void KeepUpright::Update() {
    if (anchor == nullptr) return;
    const engine::Vector3 at = anchor->position();
    transform()->SetPosition({at.x + offset.x, at.y + offset.y, at.z});
    transform()->SetRotation(0.0f);
}

}  // namespace game
