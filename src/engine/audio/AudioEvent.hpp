#pragma once

#include <string_view>

#include "engine/audio/AudioBus.hpp"

namespace engine {

// One thing that happened to a voice, as the null device saw it.
struct AudioEvent {
    enum class Kind { Play, Stop, End, Pause, Resume, Gain };
    Kind kind = Kind::Play;
    std::string_view clipName;  // owned by the device, valid while it lives
    AudioBus bus = AudioBus::Sfx;
    // Play: the requested volume; Gain: the voice's gain after bus, master and mute.
    float value = 0.0f;
    double time = 0.0;  // device clock (real seconds)
};

}  // namespace engine
