#pragma once

#include <vector>

#include "engine/audio/MusicNote.hpp"

namespace engine {

// The notes one instrument plays over the whole piece.
struct MusicTrack {
    int instrument = 0;  // index into MusicDef::instruments
    std::vector<MusicNote> notes;
    float gain = 1.0f;
    float pan = 0.0f;
};

}  // namespace engine
