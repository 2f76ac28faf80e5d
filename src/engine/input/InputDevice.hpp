#pragma once

#include <cstdint>

namespace engine {

// The kind of device the player touched last; Pointer covers mouse and touch.
enum class InputDevice : uint8_t { Keyboard, Pointer, Gamepad };

}  // namespace engine
