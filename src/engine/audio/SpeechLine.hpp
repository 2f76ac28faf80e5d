#pragma once

#include <string>

namespace engine {

// A line a sound speaks, recorded by the build with a speech synthesiser. When the
// recording is there it replaces the sound's stand-in voices (those marked
// `isFallback`); otherwise the stand-ins play.
struct SpeechLine {
    std::string text;
    std::string voice = "en-us+announcer";
    int pitch = 40;   // 0..99
    int speed = 150;  // words per minute
    float at = 0.0f;  // seconds into the sound
    float gain = 1.0f;
};

}  // namespace engine
