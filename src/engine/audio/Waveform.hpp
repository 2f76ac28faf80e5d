#pragma once

#include <cstdint>

namespace engine {

// Oscillator shapes, also used for LFOs (noise there means a random step per cycle).
enum class Waveform : std::uint8_t { Sine, Square, Triangle, Saw, Noise, PinkNoise, BrownNoise };

}  // namespace engine
