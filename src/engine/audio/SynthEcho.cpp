/*
 * Ties each echo setting to its member, default, limits and help text in one table.
 */
#include "engine/audio/SynthEcho.hpp"

namespace engine {

const FieldTable<SynthEcho>& SynthEcho::Fields() {
    using F = FieldTable<SynthEcho>;
    // The default delay of 0 lies below the 0.001 s minimum, marking an echo that is off.
    static const F table(
        "SynthEcho", "A feedback delay over the finished mix.",
        {
            F::Notes("doc"),
            F::Number("delay", &SynthEcho::delay, 0.0f, {0.001f, 2.0f}, "s", "Time between echoes")
                .Required(),
            F::Number("feedback", &SynthEcho::feedback, 0.3f, {0.0f, 0.9f}, "",
                      "Each echo this many times as loud as the one before"),
            F::Number("mix", &SynthEcho::mix, 0.3f, {0.0f, 1.0f}, "",
                      "Level of the echoes against the dry sound"),
        });
    return table;
}

}  // namespace engine
