#pragma once

#include <cstdint>

namespace engine {

// A step of keyboard or pad navigation between widgets.
enum class NavDirection : uint8_t { Up, Down, Left, Right };

}  // namespace engine
