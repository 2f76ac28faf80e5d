#pragma once

#include "engine/audio/AudioBus.hpp"

namespace engine {

// How one voice is started.
struct AudioPlayOptions {
    float volume =
        1.0f;  // before the bus and master volumes; above 1 is kept but may be clamped by a back end
    bool loop = false;
    AudioBus bus = AudioBus::Sfx;
    double startSeconds = 0.0;  // position in the clip to start from
};

}  // namespace engine
