#pragma once

#include <string>
#include <vector>

#include "engine/audio/SynthVoice.hpp"

namespace engine {

// Voices played together for every note. A voice with a fixed frequency (a
// drum) ignores the note's pitch.
struct MusicInstrument {
    std::string name;
    std::vector<SynthVoice> voices;
    float gate = 0.9f;  // share of the written note length the gate stays open
};

}  // namespace engine
