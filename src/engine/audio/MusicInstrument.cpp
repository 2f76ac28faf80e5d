/*
 * Describes an instrument's settings: the gate share is bound to its member, and the voices are
 * left to SoundBankReader.
 */
#include "engine/audio/MusicInstrument.hpp"

namespace engine {

const FieldTable<MusicInstrument>& MusicInstrument::Fields() {
    using F = FieldTable<MusicInstrument>;
    // With gate 0.9 a quarter note at 120 bpm, 0.5 s long, holds for 0.45 s; shares above 1 run
    // past the written length.
    static const F table(
        "MusicInstrument",
        "Voices played together for every note; a voice with its own freq (a drum) ignores the note's pitch.",
        {
            F::Notes("doc"),
            F::Handled("voices", "array of 1 to 32 objects", "required", "The voices of one note",
                       &SynthVoice::Fields(), FieldSchema::Nesting::List)
                .Required(),
            F::Number("gate", &MusicInstrument::gate, 0.9f, {0.05f, 4.0f}, "",
                      "Share of the written note length the gate stays open"),
        });
    return table;
}

}  // namespace engine
