#pragma once

#include "engine/core/Vector2.hpp"

namespace engine {

// One contact as a widget sees it, in canvas units. Mouse is pointer 0, fingers 1 and up;
// the keyboard and pad's confirm press as kSubmitPointerId.
struct UIPointerEvent {
    static constexpr int kSubmitPointerId = -1;

    int pointerId = 0;
    Vector2 position;
    Vector2 delta;  // since the last event of this contact
    bool isTouch = false;
};

}  // namespace engine
