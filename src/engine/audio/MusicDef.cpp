/*
 * Describes the settings of a looping theme, with their defaults, ranges and help texts. Plain
 * numbers and the echo are bound to members here, while the Handled entries only document keys
 * that SoundBankReader fills in. The tables of instruments, tracks and echo are nested inside this
 * one, so they are built during the first call.
 */
#include "engine/audio/MusicDef.hpp"

namespace engine {

const FieldTable<MusicDef>& MusicDef::Fields() {
    using F = FieldTable<MusicDef>;
    using M = MusicDef;
    using Nesting = FieldSchema::Nesting;
    // The constructor of MusicDef calls Fields, so nothing in this initialiser may
    // default-construct a MusicDef: that would re-enter a static still being initialised. The
    // lower bound of 40 on bpm also matters, because lengths are worked out by dividing by it.
    static const F table(
        "MusicDef",
        "A looping theme: tracks of notes rendered into a clip exactly bars long, seamless at the loop.",
        {
            F::Notes("doc"),
            F::Number("bpm", &M::bpm, 120.0f, {40.0f, 300.0f}, "beats/min", "Tempo").Required(),
            F::Number("bars", &M::bars, 8, {1, 64}, "", "Length of the loop").Required(),
            F::Number("beatsPerBar", &M::beatsPerBar, 4, {1, 12}, "", "Beats in a bar"),
            F::Number("swing", &M::swing, 0.0f, {0.0f, 0.5f}, "eighths",
                      "How far off-beat eighths are pushed late"),
            F::Handled("instruments", "object of instruments by name", "none",
                       "Instruments of this piece; they hide the file's of the same name",
                       &MusicInstrument::Fields(), Nesting::Map),
            F::Handled("phrases", "object of strings by name", "none",
                       "Phrases every track of the piece can use as $name"),
            F::Handled("tracks", "array of 1 to 32 objects", "required", "The parts", &MusicTrack::Fields(),
                       Nesting::List)
                .Required(),
            F::Object("echo", &M::echo, SynthEcho::Fields(), "Echo over the mix; absent for none"),
            F::Number("peak", &M::peak, 0.85f, {0.05f, 1.0f}, "", "Level the theme is normalised to"),
            F::Number("gain", &M::gain, 1.0f, {0.0f, 1.0f}, "",
                      "Loudness against the other themes, after normalising"),
        });
    return table;
}

}  // namespace engine
