/*
 * Describes the settings of one part of a theme. Level, pan, transpose and step rate are bound to
 * members here, while instrument, score and phrases are only documented, because reading them
 * takes knowledge of the whole piece. The default constructor of MusicTrack fills its numbers from
 * this table, and the longer constructor goes through it too.
 */
#include "engine/audio/MusicTrack.hpp"

namespace engine {

const FieldTable<MusicTrack>& MusicTrack::Fields() {
    using F = FieldTable<MusicTrack>;
    using T = MusicTrack;
    // Built once, on the first call, and shared afterwards. The default of 4 steps per beat makes
    // each step a sixteenth note, so a bar of four beats takes 16 characters.
    static const F table(
        "MusicTrack", "One instrument's part, as notes or as a step pattern, repeated to fill the piece.",
        {
            F::Notes("doc"),
            F::Handled("instrument", "string", "required",
                       "Name of an instrument of the piece or of the file")
                .Required(),
            F::Handled("notes", "string, or an array of strings read one after another", "none",
                       "The part as notes: pitch and length pairs (\"C4 8, G4+B4 4., r 2\"), | between bars, "
                       "$name for a phrase; see MusicNotation.hpp"),
            F::Handled("steps", "string, or an array of strings read one after another", "none",
                       "The part as a drum grid, a step a character (X accent, x hit, o ghost, . rest); "
                       "notes or steps, not both"),
            F::Number("stepsPerBeat", &T::stepsPerBeat, 4, {1, 12}, "", "Steps of a step pattern per beat"),
            F::Number("gain", &T::gain, 1.0f, {0.0f, 4.0f}, "", "Level of the part"),
            F::Number("pan", &T::pan, 0.0f, {-1.0f, 1.0f}, "", "-1 left, 0 centre, 1 right"),
            F::Number("transpose", &T::transpose, 0.0f, {-48.0f, 48.0f}, "semitones", "Shifts every note"),
            F::Handled("phrases", "object of strings by name", "none",
                       "Phrases of this part, used as $name; they hide the piece's"),
        });
    return table;
}

}  // namespace engine
