#pragma once

#include <utility>
#include <vector>

#include "engine/audio/MusicNote.hpp"
#include "engine/content/FieldTable.hpp"

namespace engine {

// The notes one instrument plays over the whole piece.
struct MusicTrack {
    int instrument = 0;  // index into MusicDef::instruments
    std::vector<MusicNote> notes;
    float gain{};
    float pan{};
    // As written: the notes above are already moved by `transpose`, and a step
    // pattern was read at `stepsPerBeat`.
    float transpose{};
    int stepsPerBeat{};

    MusicTrack() { Fields().SetDefaults(*this); }
    MusicTrack(int instrument_, std::vector<MusicNote> notes_, float gain_, float pan_) : MusicTrack() {
        instrument = instrument_;
        notes = std::move(notes_);
        gain = gain_;
        pan = pan_;
    }

    // "instrument", the score and the phrases are read by SoundBankReader, which
    // knows the piece's instruments and phrases.
    static const FieldTable<MusicTrack>& Fields();
};

}  // namespace engine
