#pragma once

#include <string_view>

#include "engine/audio/AudioBus.hpp"
#include "engine/audio/VoiceHandle.hpp"

namespace engine {

// One play request as the null device saw it.
struct AudioPlayRecord {
    std::string_view clipName;  // owned by the device, valid while it lives
    float volume = 1.0f;        // as requested, before bus and master volumes
    bool loop = false;
    AudioBus bus = AudioBus::Sfx;
    double time = 0.0;  // device clock (real seconds) when the request came
    double startSeconds = 0.0;
    VoiceHandle voice;
};

}  // namespace engine
