/*
 * Names the three stages of a pointer contact.
 */
#pragma once

#include <cstdint>

namespace engine {

enum class PointerPhase : uint8_t { Down, Move, Up };

}  // namespace engine
