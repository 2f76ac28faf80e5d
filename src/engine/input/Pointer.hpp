#pragma once

#include "engine/core/Vector2.hpp"
#include "engine/input/MouseButton.hpp"

namespace engine {

// One contact on the window: the mouse while a button is held (id 0) or a finger
// (ids from 1, the lowest free one, kept for the whole contact). A contact stays
// listed for the frame it was released in, so a tap shorter than a frame is seen.
struct Pointer {
    int id = 0;
    MouseButton button = MouseButton::Left;  // the mouse button that began the contact; Left for touches
    Vector2 position;                        // window pixels, origin top left, y down
    Vector2 normalized;                      // 0..1 across the window, same orientation
    bool isDown = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool isTouch = false;
};

inline constexpr int kMousePointerId = 0;

}  // namespace engine
