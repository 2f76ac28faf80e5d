/*
 * Turns written music into lists of timed notes. ExpandPhrases works on plain text and puts commas
 * around what it inserts, so its output can go to either ParseNotes or ParseSteps. Both parsers
 * keep a running position in beats, place each note at it and check bar lines against it. They
 * stop at the first mistake and describe it in the result's error, so a caller must test ok()
 * before using the notes, which may be only part of the piece.
 */
#include "engine/audio/MusicNotation.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// Bodies of phrases named in the text itself are at depth 1, so chains of six phrases work and a
// seventh is refused. This is also what ends a phrase that refers to itself.
constexpr int kMaxPhraseDepth = 6;
// Depth alone does not bound the size, since each level may repeat its phrase up to 64 times.
constexpr std::size_t kMaxExpandedLength = 1 << 20;

// Returns a view into the same text, so the result lives only as long as the caller's string. The
// casts are needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.remove_suffix(1);
    return s;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A stream prints 5.5 where std::to_string would print 5.500000.
std::string BeatText(double beats) {
    std::ostringstream out;
    out << beats;
    return out.str();
}

bool ParseFloat(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "0.6x" is refused rather than read as 0.6.
    return result.ec == std::errc() && result.ptr == end;
}

// "8", "4.", "8t", "2~8" in beats; nullopt when malformed.
std::optional<double> ParseLength(std::string_view text) {
    double total = 0.0;
    while (!text.empty()) {
        const std::size_t tilde = text.find('~');
        std::string_view part = text.substr(0, tilde);
        text = tilde == std::string_view::npos ? std::string_view{} : text.substr(tilde + 1);
        // A tie with nothing after it, as in "2~", is malformed.
        if (tilde != std::string_view::npos && text.empty()) return std::nullopt;
        std::size_t digits = 0;
        while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits])) != 0) ++digits;
        int denominator = 0;
        // Needing a digit first also keeps out a minus sign, which from_chars would accept for an
        // int. A number too large for an int fails here as well.
        if (digits == 0 ||
            std::from_chars(part.data(), part.data() + digits, denominator).ec != std::errc()) {
            return std::nullopt;
        }
        if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8 &&
            denominator != 16 && denominator != 32 && denominator != 64) {
            return std::nullopt;
        }
        // A whole note is four beats, so 8 gives 4 / 8 = 0.5.
        double beats = 4.0 / denominator;
        // Each further dot adds half of the one before: "4." is 1 + 0.5 = 1.5 beats and "4.." is
        // 1.75. The dot's size comes from the plain length, so a "t" written before it does not
        // shrink it.
        double dot = beats / 2.0;
        for (const char c : part.substr(digits)) {
            if (c == '.') {
                beats += dot;
                dot /= 2.0;
            } else if (c == 't') {
                beats *= 2.0 / 3.0;
            } else {
                return std::nullopt;
            }
        }
        total += beats;
    }
    return total;
}

bool IsBarLine(double beats, int beatsPerBar) {
    const double bars = beats / beatsPerBar;
    // Triplet lengths are not exact in binary, so a bar filled with them can add up to slightly
    // more or less than a whole number. Beat 0 counts as a bar line, which allows a leading "|".
    return std::abs(bars - std::round(bars)) < 1e-6;
}

std::string BarError(double beats, int beatsPerBar) {
    // Bars are numbered from 1: beat 5.5 with four beats to a bar gives floor(1.375) + 1 = bar 2.
    // The small addition keeps rounding error from reporting the bar before.
    const int bar = static_cast<int>(std::floor(beats / beatsPerBar + 1e-9)) + 1;
    return "bar line at beat " + BeatText(beats) + " falls inside bar " + std::to_string(bar) +
           " (bars are " + std::to_string(beatsPerBar) + " beats)";
}

}  // namespace

std::optional<float> MusicNotation::NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Octaves start at C, so A and B carry the highest offsets although they come first in the
    // table.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // Accidentals add up and may cross the octave: "Cb4" becomes note 59, the same as "B3".
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = 0;
    const char* end = name.data() + name.size();
    const auto result = std::from_chars(name.data() + i, end, octave);
    // A missing octave fails too, because from_chars finds no digits in an empty range.
    if (result.ec != std::errc() || result.ptr != end || octave < -1 || octave > 9) return std::nullopt;
    // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, the reference for 440 Hz. Twelve steps double the
    // frequency, so C4 comes out near 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

MusicNotation::Parsed MusicNotation::ParseNotes(std::string_view text, int beatsPerBar) {
    Parsed parsed;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t stop = text.find_first_of(",|", pos);
        const std::string_view token =
            Trim(text.substr(pos, stop == std::string_view::npos ? text.npos : stop - pos));
        // Empty entries are skipped without error, which the doubled and trailing commas from
        // ExpandPhrases rely on.
        if (!token.empty()) {
            const std::size_t space = token.find_first_of(" \t");
            if (space == std::string_view::npos) {
                parsed.error = "note " + Quote(token) + " needs a length, as in \"C4 8\"";
                return parsed;
            }
            const std::string_view pitch = token.substr(0, space);
            std::string_view length = Trim(token.substr(space));
            float velocity = 1.0f;
            // The velocity is cut off before the length is parsed, since ParseLength refuses any
            // character it does not know.
            if (const std::size_t at = length.find('@'); at != std::string_view::npos) {
                if (!ParseFloat(Trim(length.substr(at + 1)), velocity) || velocity < 0.0f ||
                    velocity > 2.0f) {
                    parsed.error = "note " + Quote(token) + ": velocity must be a number from 0 to 2";
                    return parsed;
                }
                length = Trim(length.substr(0, at));
            }
            const std::optional<double> beats = ParseLength(length);
            if (!beats) {
                parsed.error = "note " + Quote(token) + ": length " + Quote(length) +
                               " is not 1, 2, 4, 8, 16, 32 or 64 with \".\", \"t\" or \"~\"";
                return parsed;
            }
            // A rest adds no note but still moves the position on below.
            if (pitch != "r" && pitch != "-") {
                std::string_view rest = pitch;
                while (!rest.empty()) {
                    const std::size_t plus = rest.find('+');
                    const std::string_view one = rest.substr(0, plus);
                    rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
                    float freq = 0.0f;
                    // "x" leaves freq at 0, which marks a hit at the instrument's own pitch.
                    if (one != "x") {
                        const std::optional<float> f = NoteFrequency(one);
                        if (!f) {
                            parsed.error = "note " + Quote(token) + ": " + Quote(one) +
                                           " is not a note name like C4, F#3 or Bb2";
                            return parsed;
                        }
                        freq = *f;
                    }
                    parsed.notes.push_back(MusicNote{parsed.beats, *beats, freq, velocity});
                }
            }
            // Advances once per entry, after the loop, so all notes of a chord share one start.
            parsed.beats += *beats;
        }
        if (stop == std::string_view::npos) break;
        // The entry before the bar line has already been counted, so the position is the end of
        // the bar being closed.
        if (text[stop] == '|' && !IsBarLine(parsed.beats, beatsPerBar)) {
            parsed.error = BarError(parsed.beats, beatsPerBar);
            return parsed;
        }
        pos = stop + 1;
    }
    return parsed;
}

MusicNotation::Parsed MusicNotation::ParseSteps(std::string_view text, int stepsPerBeat, int beatsPerBar) {
    Parsed parsed;
    const double step = 1.0 / stepsPerBeat;
    int steps = 0;
    for (const char c : text) {
        // Multiplying the step count, rather than adding up steps, keeps rounding error from
        // growing along the pattern.
        const double beat = steps * step;
        switch (c) {
        case 'X':
            parsed.notes.push_back(MusicNote{beat, step, 0.0f, 1.0f});
            break;
        case 'x':
            parsed.notes.push_back(MusicNote{beat, step, 0.0f, 0.8f});
            break;
        case 'o':
            parsed.notes.push_back(MusicNote{beat, step, 0.0f, 0.45f});
            break;
        case '.':
        case '-':
            break;
        case '|':
            if (!IsBarLine(beat, beatsPerBar)) {
                parsed.error = BarError(beat, beatsPerBar);
                return parsed;
            }
            // `continue` skips the step count below, so bar lines and separators take no time,
            // while the cases that `break` use up one step.
            continue;
        case ' ':
        case '\t':
        case '\n':
        case ',':
            continue;
        default:
            parsed.error = std::string("step '") + c + "' is not X (accent), x (hit), o (ghost) or . (rest)";
            return parsed;
        }
        ++steps;
    }
    parsed.beats = steps * step;
    return parsed;
}

std::optional<std::string> MusicNotation::ExpandPhrases(std::string_view text, const PhraseLookup& lookup,
                                                        std::string& error) {
    std::string out;
    // A std::function lets the lambda call itself. All levels append to the same `out`, so the
    // size limit applies to the whole expansion.
    const std::function<bool(std::string_view, int)> expand = [&](std::string_view source,
                                                                  int depth) -> bool {
        std::size_t i = 0;
        while (i < source.size()) {
            if (source[i] != '$') {
                out.push_back(source[i++]);
                continue;
            }
            std::size_t end = i + 1;
            while (end < source.size() &&
                   (std::isalnum(static_cast<unsigned char>(source[end])) != 0 || source[end] == '_')) {
                ++end;
            }
            const std::string_view name = source.substr(i + 1, end - i - 1);
            int times = 1;
            if (end < source.size() && source[end] == '*') {
                std::size_t digits = end + 1;
                while (digits < source.size() &&
                       std::isdigit(static_cast<unsigned char>(source[digits])) != 0) {
                    ++digits;
                }
                // A "*" without digits is an error as well, as from_chars gets an empty range.
                if (std::from_chars(source.data() + end + 1, source.data() + digits, times).ec !=
                        std::errc() ||
                    times < 1 || times > 64) {
                    error = "phrase $" + std::string(name) + ": repeat count after * must be 1 to 64";
                    return false;
                }
                end = digits;
            }
            if (name.empty()) {
                error = "a $ must be followed by a phrase name";
                return false;
            }
            // The returned string is read while nested lookups run, so the lookup must not move or
            // change it in the meantime.
            const std::string* phrase = lookup(name);
            if (phrase == nullptr) {
                error = "no phrase named " + Quote(name);
                return false;
            }
            if (depth >= kMaxPhraseDepth) {
                error = "phrase " + Quote(name) + " is nested too deeply (does it refer to itself?)";
                return false;
            }
            for (int t = 0; t < times; ++t) {
                // Commas keep a phrase from running into its neighbours. With a = "C4 8", "$a*2"
                // becomes "C4 8,,C4 8,".
                if (t > 0 || (!out.empty() && out.back() != ',' && out.back() != '|')) out.push_back(',');
                if (!expand(*phrase, depth + 1)) return false;
                out.push_back(',');
                if (out.size() > kMaxExpandedLength) {
                    error = "phrases expand to an unreasonably long piece";
                    return false;
                }
            }
            i = end;
        }
        return true;
    };
    if (!expand(text, 0)) return std::nullopt;
    return out;
}

}  // namespace engine
