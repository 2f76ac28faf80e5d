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
//     "instruments": { NAME: INSTRUMENT },  shared by every theme
//     "sounds": { NAME: SOUND },
//     "music":  { NAME: MUSIC },
//     "groups": { NAME: [clip names] } }
//
// SOUND: { "voices": [VOICE...], "repeat", "echo", "transpose", "peak",
//          "normalize", "gain", "extends": other sound (its fields, then these) }
// VOICE: { "wave": sine|square|triangle|saw|noise|pink|brown, "duty",
//          "freq": Hz or "A4", "freqEnd", "sweep": exp|linear, "sweepTime",
//          "sweepSemis", "transpose", "unison", "detune",
//          "vibrato": {rate, depth, delay, shape}, "tremolo": {rate, depth, shape},
//          "fm": {ratio, index, indexEnd}, "env": {a, d, s, r, curve} or [a, d, s, r],
//          "length", "start", "lowpass"/"highpass": Hz, [from, to] or {from, to, poles},
//          "drive", "crush": {bits, rate}, "gain", "pan", "repeat", "seed" }
// MUSIC: { "bpm", "bars", "beatsPerBar", "swing", "instruments", "phrases",
//          "tracks": [{ "instrument", "notes" or "steps", "stepsPerBeat",
//                       "gain", "pan", "transpose", "phrases" }], "echo", "peak", "gain" }
// INSTRUMENT: { "voices": [VOICE...], "gate" }
// Every object may carry a "doc" string for the people who edit the file.
class SoundBankReader {
public:
    [[nodiscard]] static SoundBankDef Read(const JsonReader& root);
};

}  // namespace engine
