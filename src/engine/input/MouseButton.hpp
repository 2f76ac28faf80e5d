/*
 * Numbers mouse buttons from zero; Count must stay last.
 */
#pragma once

#include <cstdint>

namespace engine {

enum class MouseButton : uint8_t { Left, Right, Middle, X1, X2, Count };

inline constexpr int kMouseButtonCount = static_cast<int>(MouseButton::Count);

}  // namespace engine
