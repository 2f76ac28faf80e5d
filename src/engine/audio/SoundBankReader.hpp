#pragma once

#include "engine/audio/SoundBankDef.hpp"
#include "engine/content/JsonReader.hpp"

namespace engine {

// Reads a sound file (content/sounds.json) into definitions. Every field is
// checked for type, range and spelling; the first problem aborts the read
// through the JsonReader, naming the JSON path.
//
// Layout:
//   { "doc": "...",
//     "instruments": { NAME: MusicInstrument },  shared by every theme
//     "sounds": { NAME: SoundDef },
//     "music":  { NAME: MusicDef },
//     "groups": { NAME: [clip names] } }
//
// The keys of each record, with defaults, ranges and units, are in its field table
// (SynthVoice::Fields() and the like) and in the generated docs/content.md. This
// reader adds what a table cannot know alone: "extends" between sounds, which
// voices need a pitch, the instruments and phrases a track names, and that the
// notes fill the piece.
class SoundBankReader {
public:
    [[nodiscard]] static SoundBankDef Read(const JsonReader& root);
};

}  // namespace engine
