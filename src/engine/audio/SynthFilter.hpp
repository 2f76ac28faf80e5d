#pragma once

#include "engine/content/FieldTable.hpp"

namespace engine {

// A one-pole filter (or a few in a row) whose cutoff glides exponentially from
// `from` to `to` over the voice. A cutoff of 0 switches it off.
struct SynthFilter {
    float from{};  // Hz
    float to{};    // Hz; 0 keeps `from`
    int poles{};   // 1..4, 6 dB per octave each

    SynthFilter() { Fields().SetDefaults(*this); }
    constexpr SynthFilter(float from_, float to_, int poles_) : from(from_), to(to_), poles(poles_) {}

    [[nodiscard]] bool isActive() const { return from > 0.0f; }

    // As a sound file writes it: {"from", "to", "poles"}, or the shorthand read by
    // FromShorthand: a cutoff in Hz, or [from, to].
    static const FieldTable<SynthFilter>& Fields();
    static SynthFilter FromShorthand(const JsonReader& value);
};

}  // namespace engine
