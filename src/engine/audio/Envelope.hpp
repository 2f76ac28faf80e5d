#pragma once

#include "engine/content/FieldTable.hpp"

namespace engine {

// Attack, decay, sustain, release over a gate: the level rises linearly to 1
// over `attack`, falls to `sustain` over `decay`, holds until the gate closes
// and then falls to 0 over `release` from wherever it was. `curve` bends the
// falls: 1 is a straight line, larger values drop fast and tail off slowly.
struct Envelope {
    float attack{};
    float decay{};
    float sustain{};
    float release{};
    float curve{};

    Envelope() { Fields().SetDefaults(*this); }
    constexpr Envelope(float attack_, float decay_, float sustain_, float release_, float curve_)
        : attack(attack_), decay(decay_), sustain(sustain_), release(release_), curve(curve_) {}

    // As a sound file writes it: {"a", "d", "s", "r", "curve"}, or the shorthand
    // [attack, decay, sustain, release] with an optional curve, read by FromArray.
    static const FieldTable<Envelope>& Fields();
    static Envelope FromArray(const JsonReader& array);

    // Level 0..1 at `t` seconds for a gate open for `gate` seconds.
    [[nodiscard]] float Level(float t, float gate) const;
    // Level while the gate is still open.
    [[nodiscard]] float HeldLevel(float t) const;
    // Seconds until silence for that gate.
    [[nodiscard]] float Length(float gate) const { return gate + release; }
    // The same, but a percussive envelope (no sustain) that has died away
    // before its gate closes is over at that point.
    [[nodiscard]] float AudibleLength(float gate) const {
        return sustain <= 0.0f && gate >= attack + decay ? attack + decay : gate + release;
    }
};

}  // namespace engine
