/*
 * Defines the keys of a sound with their defaults and ranges. The SoundDef constructor takes its
 * defaults from this table, and SoundBankReader uses it to check keys and to read a sound's values
 * over those of its base. The isStereo flag has no key because the reader derives it from the
 * voices.
 */
#include "engine/audio/SoundDef.hpp"

namespace engine {

const FieldTable<SoundDef>& SoundDef::Fields() {
    using F = FieldTable<SoundDef>;
    using S = SoundDef;
    // The SoundDef constructor calls this function, so nothing that builds the table may
    // default-construct a SoundDef: entering a static's initialisation again from within it is
    // undefined.
    static const F table(
        "SoundDef",
        "A sound effect: layered voices, repeated, echoed, normalised to its peak and scaled by its gain.",
        {
            F::Notes("doc"),
            F::Handled("extends", "string", "none",
                       "Another sound whose fields this one starts from; its transpose adds to the other's"),
            F::Handled("voices", "array of 1 to 32 objects", "required unless extends",
                       "The voices played together", &SynthVoice::Fields(), FieldSchema::Nesting::List),
            F::Object("repeat", &S::repeat, SynthRepeat::Fields(),
                      "Plays the whole sound several times; absent plays it once"),
            F::Object("echo", &S::echo, SynthEcho::Fields(), "Echo over the mix; absent for none"),
            F::Number("transpose", &S::transpose, 0.0f, {-48.0f, 48.0f}, "semitones", "Shifts every voice"),
            F::Number("peak", &S::peak, 0.9f, {0.01f, 1.0f}, "", "Level the sound is normalised to"),
            F::Flag("normalize", &S::normalize, true,
                    "false keeps the levels as synthesised, only clamped at full scale"),
            F::Number("gain", &S::gain, 1.0f, {0.0f, 1.0f}, "",
                      "Loudness against the other sounds, after normalising"),
            F::Flag("loop", &S::isLoop, false, "A seamless loop (a flame, a motor) that plays until stopped"),
            F::List("speech", &S::speech, SpeechLine::Fields(), {1, 8}, "Spoken lines mixed in"),
        });
    return table;
}

}  // namespace engine
