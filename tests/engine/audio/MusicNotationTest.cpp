/*
 * Pins down the text notation for music: note names to frequencies, note lists and step grids to
 * timed notes, and named phrases to plain text. Phrase expansion comes first in that chain, since
 * its output is still notation that ParseNotes or ParseSteps must then read. Positions and lengths
 * are in beats, and bar lines are checked against the metre rather than skipped. Failures come
 * back as error text, which the tests match by fragment.
 */
#include "engine/audio/MusicNotation.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace {

using engine::MusicNotation;

// An empty hz means the name must be refused.
struct NoteCase {
    const char* name;
    std::optional<float> hz;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

// Accidentals may cross the octave number, so B#3 is the same pitch as C4. C-1 and G9 are accepted
// while C-2 and A10 are not, and trailing characters, as in C4x, make the whole name invalid.
const NoteCase kNoteCases[] = {
    {"A4", 440.0f},        {"C4", 261.626f},      {"A0", 27.5f},        {"C#5", 554.365f},
    {"Db5", 554.365f},     {"Bb3", 233.082f},     {"B#3", 261.626f},    {"G9", 12543.9f},
    {"C-1", 8.176f},       {"a4", 440.0f},        {"H4", std::nullopt}, {"A", std::nullopt},
    {"A10", std::nullopt}, {"C-2", std::nullopt}, {"", std::nullopt},   {"C4x", std::nullopt},
};

class NoteFrequencyTest : public testing::TestWithParam<NoteCase> {};

TEST_P(NoteFrequencyTest, MatchesEqualTemperament) {
    const std::optional<float> hz = MusicNotation::NoteFrequency(GetParam().name);
    // Stopping here when only one side has a value keeps the dereferences below valid: if hz is
    // set, the expected value is set too.
    ASSERT_EQ(hz.has_value(), GetParam().hz.has_value());
    // The tolerance scales with the pitch, about 0.044 Hz at A4, so low and high notes are held to
    // the same relative accuracy.
    if (hz) EXPECT_NEAR(*hz, *GetParam().hz, *GetParam().hz * 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Names, NoteFrequencyTest, testing::ValuesIn(kNoteCases),
                         [](const testing::TestParamInfo<NoteCase>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The index keeps them distinct after characters such as
                             // # and - become underscores, and gives the empty note name a usable
                             // one.
                             std::string name = std::to_string(info.index) + "_";
                             for (const char c : std::string(info.param.name)) {
                                 // isalnum is undefined for negative char values, hence the cast.
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

struct LengthCase {
    const char* text;
    double beats;
};

// A length n lasts 4/n beats. Each dot adds half of the previous part, so "4.." is 1 + 0.5 + 0.25;
// "t" takes two thirds, so "8t" is 0.5 * 2/3; a tie adds up, so "2~4." is 2 + 1.5.
const LengthCase kLengthCases[] = {
    {"C4 1", 4.0},        {"C4 2", 2.0},    {"C4 4", 1.0},   {"C4 8", 0.5},
    {"C4 16", 0.25},      {"C4 32", 0.125}, {"C4 4.", 1.5},  {"C4 4..", 1.75},
    {"C4 8t", 1.0 / 3.0}, {"C4 2~8", 2.5},  {"r 2~4.", 3.5},
};

TEST(MusicNotationTest, LengthsAreInBeats) {
    for (const LengthCase& c : kLengthCases) {
        const MusicNotation::Parsed parsed = MusicNotation::ParseNotes(c.text, 4);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error;
        EXPECT_NEAR(parsed.beats, c.beats, 1e-9) << c.text;
    }
}

TEST(MusicNotationTest, NotesRestsAndChordsLandOnTheirBeats) {
    // The first bar adds up as 0.5 + 0.5 + 1 + 2 = 4 beats and the whole note fills the second.
    // The rest yields no note and the chord yields two, which makes five.
    const MusicNotation::Parsed parsed = MusicNotation::ParseNotes("C4 8, r 8, E4+G4 4@0.5, x 2 | A4 1 |", 4);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_DOUBLE_EQ(parsed.beats, 8.0);
    // The count is asserted before the entries are indexed.
    ASSERT_EQ(parsed.notes.size(), 5u);
    EXPECT_DOUBLE_EQ(parsed.notes[0].beat, 0.0);
    EXPECT_DOUBLE_EQ(parsed.notes[0].beats, 0.5);
    // The rest leaves a gap; both chord notes start together.
    EXPECT_DOUBLE_EQ(parsed.notes[1].beat, 1.0);
    EXPECT_DOUBLE_EQ(parsed.notes[2].beat, 1.0);
    EXPECT_NEAR(parsed.notes[1].freq, 329.63f, 0.01f);
    EXPECT_NEAR(parsed.notes[2].freq, 392.0f, 0.01f);
    EXPECT_FLOAT_EQ(parsed.notes[1].velocity, 0.5f);
    EXPECT_FLOAT_EQ(parsed.notes[0].velocity, 1.0f);
    // "x" is a hit at the instrument's own pitch.
    EXPECT_FLOAT_EQ(parsed.notes[3].freq, 0.0f);
    EXPECT_DOUBLE_EQ(parsed.notes[3].beat, 2.0);
    EXPECT_DOUBLE_EQ(parsed.notes[4].beat, 4.0);
}

struct ErrorCase {
    const char* name;
    const char* text;
    const char* reason;  // must appear in the error
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Bar lines are counted from the start of the piece: three quarters end at beat 3 of a four-beat
// bar, and 4 + 2 + 1.5 ends at 7.5 where the second bar should close at 8.
const ErrorCase kNoteErrors[] = {
    {"MissingLength", "C4 8, E4", "needs a length"},
    {"OddLength", "C4 3", "length \"3\""},
    {"BadNoteName", "C4 8, Q4 8", "\"Q4\" is not a note name"},
    {"BadChordMember", "C4+Z 4", "\"Z\" is not a note name"},
    {"VelocityOutOfRange", "C4 8@3", "velocity"},
    {"DanglingTie", "C4 4~", "length"},
    {"BarLineInsideABar", "C4 4, D4 4, E4 4 | F4 4", "bar line at beat 3 falls inside bar 1"},
    {"SecondBarMiscounted", "C4 1 | C4 2, C4 4. |", "bar line at beat 7.5 falls inside bar 2"},
};

class NoteErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(NoteErrorTest, SaysWhatIsWrong) {
    const MusicNotation::Parsed parsed = MusicNotation::ParseNotes(GetParam().text, 4);
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, NoteErrorTest, testing::ValuesIn(kNoteErrors),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MusicNotationTest, BarLinesFollowTheMetre) {
    // With three beats to the bar, three quarters or one dotted half fill it, while a whole note
    // overshoots by one beat.
    EXPECT_TRUE(MusicNotation::ParseNotes("C4 4, C4 4, C4 4 | C4 2. |", 3).ok());
    EXPECT_FALSE(MusicNotation::ParseNotes("C4 1 |", 3).ok());
}

TEST(MusicNotationTest, StepGridsMakeHitsWithVelocities) {
    // Four steps make a beat and one beat makes a bar. Spaces take no time, so there are nine
    // steps, or 2.25 beats, with hits on steps 0, 2, 4 and 8. The bar line falls on beat 2, and
    // the unfinished last bar is accepted.
    const MusicNotation::Parsed parsed = MusicNotation::ParseSteps("X.x. o... | x", 4, 1);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_DOUBLE_EQ(parsed.beats, 2.25);
    ASSERT_EQ(parsed.notes.size(), 4u);
    EXPECT_DOUBLE_EQ(parsed.notes[1].beat, 0.5);
    EXPECT_DOUBLE_EQ(parsed.notes[2].beat, 1.0);
    EXPECT_DOUBLE_EQ(parsed.notes[3].beat, 2.0);
    EXPECT_GT(parsed.notes[0].velocity, parsed.notes[1].velocity);
    EXPECT_GT(parsed.notes[1].velocity, parsed.notes[2].velocity);
    EXPECT_DOUBLE_EQ(parsed.notes[0].beats, 0.25);

    // At two steps per beat the second hit, on step 2, lands on beat 1.
    const MusicNotation::Parsed eighths = MusicNotation::ParseSteps("x.x.", 2, 4);
    EXPECT_DOUBLE_EQ(eighths.beats, 2.0);
    EXPECT_DOUBLE_EQ(eighths.notes[1].beat, 1.0);
}

TEST(MusicNotationTest, StepGridErrors) {
    const MusicNotation::Parsed misplaced = MusicNotation::ParseSteps("x.x|.", 4, 4);
    EXPECT_NE(misplaced.error.find("bar line at beat 0.75"), std::string::npos) << misplaced.error;
    const MusicNotation::Parsed unknown = MusicNotation::ParseSteps("x.k.", 4, 4);
    EXPECT_NE(unknown.error.find("'k'"), std::string::npos) << unknown.error;
}

class PhraseTest : public testing::Test {
protected:
    // Clearing the error first keeps a message from an earlier call from satisfying a later check.
    // The lookup hands out a pointer into the phrases map, which must not change during the
    // expansion; a null pointer means the name is unknown.
    std::optional<std::string> Expand(const std::string& text) {
        error.clear();
        return MusicNotation::ExpandPhrases(
            text,
            [this](std::string_view name) -> const std::string* {
                const auto it = phrases.find(std::string(name));
                return it == phrases.end() ? nullptr : &it->second;
            },
            error);
    }
    // "b" refers to "a" to exercise nesting, and "loop" refers to itself to exercise the cycle
    // check.
    std::map<std::string, std::string> phrases{
        {"a", "C4 8, D4 8"}, {"b", "$a, E4 4"}, {"loop", "$loop"}, {"hits", "x..."}};
    std::string error;
};

TEST_F(PhraseTest, ReferencesExpandInPlaceAndRepeat) {
    // Two repeats of "a" fill the first two-beat bar with four notes. "b" adds three notes over 2
    // beats and the rest adds 1 beat, giving 5 beats and seven notes.
    const std::optional<std::string> text = Expand("$a*2 | $b, r 4");
    ASSERT_TRUE(text) << error;
    const MusicNotation::Parsed parsed = MusicNotation::ParseNotes(*text, 2);
    ASSERT_TRUE(parsed.ok()) << parsed.error << " in " << *text;
    EXPECT_DOUBLE_EQ(parsed.beats, 5.0);
    EXPECT_EQ(parsed.notes.size(), 7u);

    // The repeated grid must stay valid step text: three copies with one hit each, plus the
    // accented step, make four hits.
    const std::optional<std::string> grid = Expand("$hits*3 X...");
    ASSERT_TRUE(grid);
    EXPECT_EQ(MusicNotation::ParseSteps(*grid, 4, 1).notes.size(), 4u);
}

TEST_F(PhraseTest, BadReferencesAreReported) {
    EXPECT_FALSE(Expand("$nope"));
    EXPECT_NE(error.find("no phrase named \"nope\""), std::string::npos) << error;
    EXPECT_FALSE(Expand("$loop"));
    EXPECT_NE(error.find("refer to itself"), std::string::npos) << error;
    EXPECT_FALSE(Expand("$a*0"));
    EXPECT_NE(error.find("repeat count"), std::string::npos) << error;
    EXPECT_FALSE(Expand("C4 4, $"));
}

}  // namespace
