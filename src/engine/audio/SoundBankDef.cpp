/*
 * Describes the top-level keys of a sound file as a table of names, types and help text. The four
 * sections are Handled entries with no member given, so SoundBankReader reads them itself and uses
 * the table to check for unknown keys.
 */
#include "engine/audio/SoundBankDef.hpp"

namespace engine {

const FieldTable<SoundBankDef>& SoundBankDef::Fields() {
    using F = FieldTable<SoundBankDef>;
    using Nesting = FieldSchema::Nesting;
    // Built on the first call, so the nested tables it refers to are ready whatever order the
    // files are initialised in.
    static const F table(
        "SoundBankDef",
        "Every sound effect and music theme, synthesised at start-up. Sounds and themes share one set of "
        "names.",
        {
            F::Notes("doc"),
            F::Handled("sounds", "object of sounds by name", "none", "The sound effects", &SoundDef::Fields(),
                       Nesting::Map),
            F::Handled("instruments", "object of instruments by name", "none",
                       "Instruments every theme can play", &MusicInstrument::Fields(), Nesting::Map),
            F::Handled("music", "object of themes by name", "none", "The music themes", &MusicDef::Fields(),
                       Nesting::Map),
            F::Handled("groups", "object of arrays of names", "none",
                       "Named lists of sounds and themes, asked for by the list's name"),
        });
    return table;
}

}  // namespace engine
