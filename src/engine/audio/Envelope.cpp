/*
 * Computes the level of a voice over time and describes its settings for the sound file. The table
 * built in Fields supplies the defaults a new Envelope starts with, and its ranges are the ones
 * FromArray applies to the array shorthand. Level covers the whole life of a voice: it leaves the
 * open gate to HeldLevel, then scales the level reached there down through the release.
 */
#include "engine/audio/Envelope.hpp"

#include <cmath>

namespace engine {

namespace {

// `remaining` runs from 1 to 0 across a fall. Halfway down, curve 2 gives 0.5^2 = 0.25 where a
// straight line gives 0.5.
float Bend(float remaining, float curve) { return curve == 1.0f ? remaining : std::pow(remaining, curve); }

constexpr FieldBounds<float> kTime{0.0f, 30.0f};
constexpr FieldBounds<float> kLevel{0.0f, 1.0f};
constexpr FieldBounds<float> kCurve{0.1f, 8.0f};

}  // namespace

const FieldTable<Envelope>& Envelope::Fields() {
    using F = FieldTable<Envelope>;
    static const F table(
        "Envelope", "The level of a voice over its gate.",
        {
            F::Notes("doc"),
            F::Number("a", &Envelope::attack, 0.005f, kTime, "s", "Attack: rise from silence to full level"),
            F::Number("d", &Envelope::decay, 0.1f, kTime, "s",
                      "Decay: fall from full level to the sustain level"),
            F::Number("s", &Envelope::sustain, 0.0f, kLevel, "", "Sustain: level held until the gate closes"),
            F::Number("r", &Envelope::release, 0.05f, kTime, "s",
                      "Release: fall to silence once the gate closes"),
            F::Number("curve", &Envelope::curve, 1.0f, kCurve, "",
                      "Bends the falls: 1 straight, larger drops fast and tails off"),
        });
    return table;
}

Envelope Envelope::FromArray(const JsonReader& array) {
    array.Check(array.IsArray(), "expected an envelope object or array");
    array.Check(array.Size() == 4 || array.Size() == 5,
                "an envelope array is [attack, decay, sustain, release] or with a curve");
    // The default constructor takes curve from the table, so a four-entry array keeps 1.
    Envelope env;
    env.attack = array.Index(0).GetInRange<float>(kTime.min, kTime.max);
    env.decay = array.Index(1).GetInRange<float>(kTime.min, kTime.max);
    env.sustain = array.Index(2).GetInRange<float>(kLevel.min, kLevel.max);
    env.release = array.Index(3).GetInRange<float>(kTime.min, kTime.max);
    if (array.Size() == 5) env.curve = array.Index(4).GetInRange<float>(kCurve.min, kCurve.max);
    return env;
}

float Envelope::HeldLevel(float t) const {
    if (t < 0.0f) return 0.0f;
    // With attack 0 this test fails for t >= 0, so the division is not reached; the decay test
    // below works the same way.
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return sustain + (1.0f - sustain) * Bend(1.0f - t / decay, curve);
    return sustain;
}

float Envelope::Level(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    if (t < gate) return HeldLevel(t);
    if (release <= 0.0f) return 0.0f;
    const float u = (t - gate) / release;
    if (u >= 1.0f) return 0.0f;
    // A gate that closes early releases from the level reached: attack 0.1 s cut at 0.05 s starts
    // its fall at 0.5.
    return HeldLevel(gate) * Bend(1.0f - u, curve);
}

}  // namespace engine
