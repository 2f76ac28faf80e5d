#pragma once

#include <string>

#include "engine/content/FieldTable.hpp"

namespace engine {

// A line a sound speaks, recorded by the build with a speech synthesiser. When the
// recording is there it replaces the sound's stand-in voices (those marked
// `isFallback`); otherwise the stand-ins play.
struct SpeechLine {
    std::string text;
    std::string voice;
    int pitch{};  // 0..99
    int speed{};  // words per minute
    float at{};   // seconds into the sound
    float gain{};

    SpeechLine() { Fields().SetDefaults(*this); }
    static const FieldTable<SpeechLine>& Fields();
};

}  // namespace engine
