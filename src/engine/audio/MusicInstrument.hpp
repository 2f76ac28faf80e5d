#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SynthVoice.hpp"
#include "engine/content/FieldTable.hpp"

namespace engine {

// Voices played together for every note. A voice with a fixed frequency (a
// drum) ignores the note's pitch.
struct MusicInstrument {
    std::string name;  // its key in the sound file
    std::vector<SynthVoice> voices;
    float gate{};  // share of the written note length the gate stays open

    MusicInstrument() { Fields().SetDefaults(*this); }
    MusicInstrument(std::string name_, std::vector<SynthVoice> voices_, float gate_)
        : name(std::move(name_)), voices(std::move(voices_)), gate(gate_) {}

    // "voices" is read by SoundBankReader, which knows a voice may take the note's pitch.
    static const FieldTable<MusicInstrument>& Fields();
};

}  // namespace engine
