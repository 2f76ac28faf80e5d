#pragma once

#include <cstdint>

namespace engine {

// Which volume control a voice answers to. The music bus holds one voice at a
// time: starting a theme replaces the one playing.
enum class AudioBus : std::uint8_t { Sfx = 0, Music = 1 };

}  // namespace engine
