#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MusicNote.hpp"

namespace engine {

// The compact text music is written in.
//
// Notes: comma-separated "PITCH LENGTH" pairs, e.g. "C4 8, E4 8, G4+B4 4., r 2".
//   PITCH   a note name with octave (C4 is middle C, A4 = 440 Hz; sharps "#",
//           flats "b"), several joined by "+" for a chord, "r" for a rest or
//           "x" for a hit at the instrument's own pitch.
//   LENGTH  1, 2, 4, 8, 16, 32 or 64 for whole to sixty-fourth notes (a quarter
//           is one beat), "." dots it, "t" makes it a triplet, "~" ties lengths
//           ("2~8"); "@0.6" after it sets the velocity.
//   "|"     a bar line: checked, so a miscounted bar is reported where it is.
//
// Steps: a drum grid, one character per step: "X" accent, "x" hit, "o" ghost
// hit, "." rest; spaces are ignored and "|" is a checked bar line.
//
// Phrases: "$verse" stands for the phrase named verse, "$verse*4" for four of
// it in a row; phrases may use other phrases.
class MusicNotation {
public:
    struct Parsed {
        std::vector<MusicNote> notes;
        double beats = 0.0;  // written length
        std::string error;   // empty when the text was fine

        [[nodiscard]] bool ok() const { return error.empty(); }
    };
    using PhraseLookup = std::function<const std::string*(std::string_view name)>;

    [[nodiscard]] static std::optional<float> NoteFrequency(std::string_view name);
    [[nodiscard]] static Parsed ParseNotes(std::string_view text, int beatsPerBar);
    [[nodiscard]] static Parsed ParseSteps(std::string_view text, int stepsPerBeat, int beatsPerBar);
    // `text` with every phrase reference replaced; on failure nullopt and `error` says why.
    [[nodiscard]] static std::optional<std::string> ExpandPhrases(std::string_view text,
                                                                  const PhraseLookup& lookup,
                                                                  std::string& error);
};

}  // namespace engine
