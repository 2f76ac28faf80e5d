/*
 * Lists the settings of a repeated play with their defaults and limits, in the table that also
 * fills a default-constructed object.
 */
#include "engine/audio/SynthRepeat.hpp"

namespace engine {

const FieldTable<SynthRepeat>& SynthRepeat::Fields() {
    using F = FieldTable<SynthRepeat>;
    using S = SynthRepeat;
    // The defaults change nothing: gainStep is a factor, so it rests at 1, while the pitch step
    // and the jitters rest at 0. With gainStep 0.5 the third play is 0.5 * 0.5 = 0.25 times as
    // loud as the first.
    static const F table(
        "SynthRepeat", "Plays a voice or a whole sound several times.",
        {
            F::Notes("doc"),
            F::Number("count", &S::count, 1, {1, 128}, "", "How many times it plays").Required(),
            F::Number("interval", &S::interval, 0.0f, {0.0f, 10.0f}, "s", "Time between two plays"),
            F::Number("pitchStep", &S::pitchStep, 0.0f, {-24.0f, 24.0f}, "semitones",
                      "Each play this much higher than the one before"),
            F::Number("gainStep", &S::gainStep, 1.0f, {0.0f, 2.0f}, "",
                      "Each play this many times as loud as the one before"),
            F::Number("jitter", &S::jitter, 0.0f, {0.0f, 10.0f}, "s", "Random spread of the start times"),
            F::Number("pitchJitter", &S::pitchJitter, 0.0f, {0.0f, 24.0f}, "semitones",
                      "Random spread of the pitch"),
            F::Number("gainJitter", &S::gainJitter, 0.0f, {0.0f, 1.0f}, "",
                      "Random spread of the gain, as a share of it"),
        });
    return table;
}

}  // namespace engine
