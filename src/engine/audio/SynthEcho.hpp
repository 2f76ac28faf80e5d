#pragma once

#include "engine/content/FieldTable.hpp"

namespace engine {

// A feedback delay over the finished mix: `mix` of the wet signal, each echo
// `feedback` times the previous one. A delay of 0 (the default) switches it off.
struct SynthEcho {
    float delay{};  // seconds
    float feedback{};
    float mix{};

    SynthEcho() { Fields().SetDefaults(*this); }
    constexpr SynthEcho(float delay_, float feedback_, float mix_)
        : delay(delay_), feedback(feedback_), mix(mix_) {}

    [[nodiscard]] bool isActive() const { return delay > 0.0f && mix > 0.0f; }

    static const FieldTable<SynthEcho>& Fields();
};

}  // namespace engine
