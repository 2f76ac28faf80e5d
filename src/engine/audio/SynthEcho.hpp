#pragma once

namespace engine {

// A feedback delay over the finished mix: `mix` of the wet signal, each echo
// `feedback` times the previous one.
struct SynthEcho {
    float delay = 0.0f;  // seconds; 0 switches it off
    float feedback = 0.0f;
    float mix = 0.0f;

    [[nodiscard]] bool isActive() const { return delay > 0.0f && mix > 0.0f; }
};

}  // namespace engine
