#pragma once

namespace engine {

// One note of a track, in beats from the start of the piece.
struct MusicNote {
    double beat = 0.0;
    double beats = 1.0;  // written length; the instrument's gate shortens it
    float freq = 0.0f;   // Hz; 0 for a hit that keeps the instrument's own pitch
    float velocity = 1.0f;
};

}  // namespace engine
