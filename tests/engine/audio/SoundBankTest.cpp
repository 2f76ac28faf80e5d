/*
 * Builds sound banks from JSON text held in this code and checks the clips that come out by name,
 * order, pitch, peak and exact samples. The first half parses: a good file must give the expected
 * clips, and a table of broken ones must each fail with the right file, JSON path and reason. The
 * second half turns the same good text into definitions and builds banks in different music modes,
 * to pin down when samples come into being and when they are let go. A second bank, built with the
 * default mode, supplies the samples to compare with. The last test drives the clip class
 * directly.
 */
#include "engine/audio/SoundBank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "SignalProbe.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/content/JsonLoad.hpp"

namespace {

using engine::AudioClip;
using engine::ContentError;
using engine::Result;
using engine::SoundBank;
using engine::test::SignalProbe;

// The path is a label for messages, as the content comes from text. FailsWithFilePathAndReason
// expects this same string back in error.file, so change both together.
Result<SoundBank> Parse(const std::string& text) { return SoundBank::Parse(text, "content/sounds.json"); }

// Several tests count on these exact contents. At 120 bpm a beat lasts 0.5 s, so two bars of four
// beats make 4 s. The riff is 0.5 + 0.5 + 1 = 2 beats: played twice it fills bar one, and once
// more with a two-beat rest it fills bar two, which is where the bar lines stand. The 16 steps at
// four to a beat cover one bar and so repeat twice. Transposes add up along the extends chain: 7,
// then 7 + 5 = 12 semitones.
const char* const kGoodFile = R"({
  "doc": "a small bank",
  "instruments": {
    "tick": {"voices": [{"wave": "noise", "env": [0.001, 0.02, 0, 0.01], "highpass": 3000}]},
    "lead": {"gate": 0.8, "voices": [{"wave": "square", "duty": 0.3, "env": [0.005, 0.1, 0.6, 0.05]}]}
  },
  "sounds": {
    "beep": {"doc": "a beep", "voices": [{"wave": "sine", "freq": "A4", "env": [0.005, 0, 1, 0.01], "length": 0.3}]},
    "beepUp": {"extends": "beep", "transpose": 7},
    "beepUpOctave": {"extends": "beepUp", "transpose": 5, "gain": 0.5},
    "zap": {"voices": [{"wave": "saw", "freq": 1200, "freqEnd": 200, "env": {"a": 0.001, "d": 0.2}}]}
  },
  "music": {
    "tune": {"bpm": 120, "bars": 2, "phrases": {"riff": "A4 8, C5 8, E5 4"},
      "tracks": [
        {"instrument": "lead", "notes": "$riff*2 | $riff, r 2 |"},
        {"instrument": "tick", "steps": "x.x.x.x.x.x.x.x."}]}
  },
  "groups": {"beeps": ["beepUpOctave", "beep"], "all": ["tune", "zap"]}
})";

TEST(SoundBankTest, BuildsEveryClipByName) {
    const Result<SoundBank> bank = Parse(kGoodFile);
    ASSERT_TRUE(bank.ok()) << bank.error().ToString();
    // Four sounds and one theme; instruments and groups are not clips of their own.
    EXPECT_EQ(bank.value().size(), 5u);
    ASSERT_NE(bank.value().Get("beep"), nullptr);
    EXPECT_EQ(bank.value().Get("beep")->name(), "beep");
    EXPECT_EQ(bank.value().Get("nothing"), nullptr);
    EXPECT_TRUE(bank.value().IsMusic("tune"));
    EXPECT_FALSE(bank.value().IsMusic("zap"));
    // 2 bars x 4 beats x 0.5 s.
    EXPECT_NEAR(bank.value().Get("tune")->duration(), 4.0, 1e-6);
    const std::vector<std::string_view> names = bank.value().Names();
    // Sounds and themes come back in one alphabetical list, not in file order: tune stands between
    // the beeps and zap.
    EXPECT_EQ(names, (std::vector<std::string_view>{"beep", "beepUp", "beepUpOctave", "tune", "zap"}));
}

// The group lists beepUpOctave before beep, against both the alphabet and the order of definition,
// so a bank that sorted its groups would fail here. An unknown group is an empty list rather than
// an error.
TEST(SoundBankTest, GroupsListClipsInTheirOrder) {
    const Result<SoundBank> bank = Parse(kGoodFile);
    ASSERT_TRUE(bank.ok()) << bank.error().ToString();
    const auto beeps = bank.value().Group("beeps");
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0], bank.value().Get("beepUpOctave"));
    EXPECT_EQ(beeps[1], bank.value().Get("beep"));
    EXPECT_TRUE(bank.value().Group("missing").empty());
}

TEST(SoundBankTest, ExtendedSoundsStackTheirTransposeAndKeepTheirOwnGain) {
    const Result<SoundBank> bank = Parse(kGoodFile);
    ASSERT_TRUE(bank.ok()) << bank.error().ToString();
    // Measures between 0.05 and 0.25 s, which lies inside the held part of a 0.3 s beep, clear of
    // its 5 ms attack and of its release. The window must stay there if the beep's length or
    // envelope changes.
    const auto pitch = [&](const char* name) {
        return SignalProbe(*bank.value().Get(name)).ZeroCrossingHz(0.05, 0.25);
    };
    EXPECT_NEAR(pitch("beep"), 440.0, 3.0);
    // Seven semitones up is a factor of 2^(7/12), about 659.3 Hz.
    EXPECT_NEAR(pitch("beepUp"), 440.0 * std::exp2(7.0 / 12.0), 4.0);
    // 440 Hz raised by 7 + 5 = 12 semitones is one octave. Were the child's transpose to replace
    // its parent's, this would measure about 587 Hz.
    EXPECT_NEAR(pitch("beepUpOctave"), 880.0, 5.0);
    // The default peak of 0.9 times this sound's own gain of 0.5.
    EXPECT_NEAR(SignalProbe(*bank.value().Get("beepUpOctave")).Peak(), 0.45f, 0.002f);
}

// One broken file and the error it must give. The name becomes part of the test's name, so it has
// to be unique in the table and made of letters and digits.
struct BadFileCase {
    const char* name;
    const char* text;
    // Compared whole, array indexes included, while the reason is searched for as a part of the
    // message, which leaves the rest of its wording free to change.
    const char* jsonPath;
    const char* reason;  // must appear in the reason
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadFileCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Each text should hold one mistake, or the path reported may belong to another one. The musical
// cases depend on counting beats: three quarter notes are 3 beats, which do not go into the 8 of
// two bars; two whole notes are 8 beats in a piece of 4. MiscountedBar adds up to the right 8
// beats, so what gives it away is the first bar line, standing at beat 2 instead of 4. Where two
// fields clash, as with notes and steps, the path names the track that holds both.
const BadFileCase kBadFiles[] = {
    {"UnknownWave", R"({"sounds": {"a": {"voices": [{"wave": "sin", "freq": 440}]}}})",
     "sounds.a.voices[0].wave", "sine"},
    {"TonalVoiceWithoutPitch", R"({"sounds": {"a": {"voices": [{"wave": "saw"}]}}})",
     "sounds.a.voices[0].freq", "needs a frequency"},
    {"BadNoteName", R"({"sounds": {"a": {"voices": [{"freq": "K4"}]}}})", "sounds.a.voices[0].freq",
     "not a note name"},
    {"MisspelledField", R"({"sounds": {"a": {"voices": [{"freq": 440, "lenght": 0.2}]}}})",
     "sounds.a.voices[0].lenght", "length"},
    {"OutOfRange", R"({"sounds": {"a": {"voices": [{"freq": 440, "pan": 2}]}}})", "sounds.a.voices[0].pan",
     ""},
    {"NoVoices", R"({"sounds": {"a": {"gain": 0.5}}})", "sounds.a.voices", "needs voices"},
    {"GainAboveOne", R"({"sounds": {"a": {"gain": 1.5, "voices": [{"freq": 440}]}}})", "sounds.a.gain", ""},
    {"PinkNoiseWithPitch", R"({"sounds": {"a": {"voices": [{"wave": "pink", "freq": 300}]}}})",
     "sounds.a.voices[0].freq", "no pitch"},
    {"ExtendsNothing", R"({"sounds": {"a": {"extends": "b"}}})", "sounds.a.extends", "no sound named \"b\""},
    {"ExtendsInACircle", R"({"sounds": {"a": {"extends": "b"}, "b": {"extends": "a"}}})", "sounds.a",
     "circle"},
    {"GroupNamesUnknownClip",
     R"({"sounds": {"a": {"voices": [{"freq": 440}]}}, "groups": {"g": ["a", "zz"]}})", "groups.g[1]",
     "no sound or theme named \"zz\""},
    {"EmptyEnvelopeArray", R"({"sounds": {"a": {"voices": [{"freq": 440, "env": [0.1]}]}}})",
     "sounds.a.voices[0].env", "envelope array"},
    {"LoopWithoutAHeldVoice",
     R"({"sounds": {"a": {"loop": true, "voices": [{"freq": 440, "env": [0.001, 0.01, 0, 0.01]}]}}})",
     "sounds.a.loop", "held"},
    {"UnknownInstrument",
     R"({"music": {"m": {"bpm": 120, "bars": 1, "tracks": [{"instrument": "x", "notes": "C4 1"}]}}})",
     "music.m.tracks[0].instrument", "no instrument named \"x\""},
    {"PatternDoesNotDivideThePiece",
     R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
         "music": {"m": {"bpm": 120, "bars": 2, "tracks": [{"instrument": "i", "notes": "C4 4, C4 4, C4 4"}]}}})",
     "music.m.tracks[0].notes", "does not divide the piece's 8"},
    {"PatternLongerThanThePiece",
     R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
         "music": {"m": {"bpm": 120, "bars": 1, "tracks": [{"instrument": "i", "notes": "C4 1, C4 1"}]}}})",
     "music.m.tracks[0].notes", "longer than the piece"},
    {"MiscountedBar",
     R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
         "music": {"m": {"bpm": 120, "bars": 2, "tracks": [{"instrument": "i", "notes": ["C4 2 | C4 2, C4 2 | C4 2"]}]}}})",
     "music.m.tracks[0].notes", "bar line at beat 2"},
    {"StepsOnAPitchedInstrument",
     R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
         "music": {"m": {"bpm": 120, "bars": 1, "tracks": [{"instrument": "i", "steps": "x..."}]}}})",
     "music.m.tracks[0].steps", "need a drum"},
    {"TrackWithNotesAndSteps",
     R"({"instruments": {"i": {"voices": [{"wave": "noise"}]}},
         "music": {"m": {"bpm": 120, "bars": 1, "tracks": [{"instrument": "i", "steps": "x...", "notes": "x 4"}]}}})",
     "music.m.tracks[0]", "either"},
    {"UnknownPhrase",
     R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
         "music": {"m": {"bpm": 120, "bars": 1, "tracks": [{"instrument": "i", "notes": "$verse"}]}}})",
     "music.m.tracks[0].notes", "no phrase named \"verse\""},
    {"MusicNamedLikeASound",
     R"({"sounds": {"a": {"voices": [{"freq": 440}]}},
         "instruments": {"i": {"voices": [{"wave": "sine"}]}},
         "music": {"a": {"bpm": 120, "bars": 1, "tracks": [{"instrument": "i", "notes": "C4 1"}]}}})",
     "music.a", "names must be unique"},
    {"SyntaxError", "{\"sounds\": {", "", "invalid JSON"},
};

// Adds nothing to the base; it gives the parameterised tests a suite name apart from
// SoundBankTest, since GoogleTest does not let TEST and TEST_P share one.
class SoundBankErrorTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(SoundBankErrorTest, FailsWithFilePathAndReason) {
    const BadFileCase& c = GetParam();
    const Result<SoundBank> bank = Parse(c.text);
    // Has to stop the test on failure, because the lines below read an error that a good result
    // does not have.
    ASSERT_FALSE(bank.ok());
    const ContentError& error = bank.error();
    EXPECT_EQ(error.file, "content/sounds.json");
    EXPECT_EQ(error.jsonPath, c.jsonPath) << error.ToString();
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.ToString();
}

// The lambda names each test after its case instead of its index, so one case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, SoundBankErrorTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SoundBankTest, MissingFileIsAnErrorNamingIt) {
    const Result<SoundBank> bank = SoundBank::Load("/nonexistent/sounds.json");
    ASSERT_FALSE(bank.ok());
    EXPECT_EQ(bank.error().file, "/nonexistent/sounds.json");
    EXPECT_EQ(bank.error().reason, "file not found");
}

}  // namespace

namespace {

// Goes through the same reader as a file would, but stops at the definitions, so that each test
// can choose how Build treats them.
engine::SoundBankDef GoodDefs() {
    auto def =
        engine::ParseJson<engine::SoundBankDef>(kGoodFile, "sounds.json", engine::SoundBankReader::Read);
    // An EXPECT, since ASSERT returns without a value and does not compile in a function that
    // returns one.
    EXPECT_TRUE(def.ok());
    return std::move(def).value();
}

// Two themes, so that wanting one lets go of the other.
engine::SoundBankDef TwoThemes() {
    // The second theme is a copy of the first at 90 bpm: 8 beats then last about 5.33 s instead of
    // 4 s, so the two can't be mistaken for each other when samples are compared.
    engine::SoundBankDef def = GoodDefs();
    engine::SoundBankDef::NamedMusic other = def.music.front();
    other.name = "other";
    other.music.bpm = 90.0f;
    def.music.push_back(other);
    return def;
}

// Reading samples() makes them if the clip has none yet, so a check that a clip is not resident
// has to come before this call, not after it.
bool SameSamples(const AudioClip& a, const AudioClip& b) {
    return a.frameCount() == b.frameCount() && a.channels() == b.channels() &&
           std::equal(a.samples().begin(), a.samples().end(), b.samples().begin(), b.samples().end());
}

// Follows one theme through its whole life: absent, wanted, taken in, let go for another, and
// brought back. The steps depend on each other and can't be reordered.
TEST(SoundBankTest, InTheBackgroundAThemeIsMadeWhenWantedAndOnlyTheLastOneIsKept) {
    SoundBank bank =
        SoundBank::Build(TwoThemes(), engine::AudioDevice::kSampleRate, {}, SoundBank::Music::InBackground);
    const SoundBank now = SoundBank::Build(TwoThemes());
    ASSERT_NE(bank.Get("beep"), nullptr) << "effects are there at once";
    EXPECT_TRUE(bank.Get("beep")->isResident());
    EXPECT_EQ(bank.Get("tune"), nullptr) << "nothing makes a theme nobody asked for";
    EXPECT_TRUE(bank.IsMusic("tune"));
    EXPECT_TRUE(bank.isComplete());
    ASSERT_EQ(bank.Group("all").size(), 2u);
    // A group keeps a place for a theme that is not there, so its indexes stay the same and
    // callers must expect null entries.
    EXPECT_EQ(bank.Group("all")[0], nullptr);

    // The generation tells users of the bank that pointers they looked up may have changed. It
    // moves when the theme arrives, and the effects test below shows it standing still when no
    // pointer changes.
    const int before = bank.generation();
    bank.Want("tune");
    EXPECT_FALSE(bank.isComplete()) << "on its way";
    // Holds however fast the background work is, as a finished theme stays out of sight until the
    // bank takes it in on the caller's side.
    EXPECT_EQ(bank.Get("tune"), nullptr) << "only Poll takes it in";
    engine::NullAudioDevice device;
    bank.WaitForMusic(&device);
    EXPECT_TRUE(bank.isComplete());
    const AudioClip* tune = bank.Get("tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(bank.Group("all")[0], tune);
    EXPECT_NE(bank.generation(), before);
    EXPECT_FALSE(bank.Poll(&device)) << "nothing left to come";
    EXPECT_TRUE(SameSamples(*tune, *now.Get("tune"))) << "the same theme as one made at once";

    // Whatever still holds the old theme's samples (a device playing its fade) keeps them.
    const auto playing = tune->sharedSamples();
    bank.Want("other");
    EXPECT_EQ(bank.Get("tune"), nullptr) << "let go as soon as another theme is wanted";
    // The clip object outlives its samples, so the old pointer can still be asked. It reports
    // false even though playing holds the samples, because the clip itself has let go.
    EXPECT_FALSE(tune->isResident());
    EXPECT_EQ(bank.Group("all")[0], nullptr);
    bank.WaitForMusic(&device);
    ASSERT_NE(bank.Get("other"), nullptr);
    EXPECT_TRUE(SameSamples(*bank.Get("other"), *now.Get("other")));

    // Wanted again while those samples live, it comes back without being made again.
    bank.Want("tune");
    bank.WaitForMusic(&device);
    // Both the clip's address and its buffer must be the earlier ones. Equal samples alone would
    // not show that nothing was made again.
    ASSERT_EQ(bank.Get("tune"), tune);
    EXPECT_EQ(tune->sharedSamples().get(), playing.get());
    EXPECT_EQ(bank.Get("other"), nullptr);
    bank.Want("beep");  // not a theme: nothing changes
    EXPECT_EQ(bank.Get("tune"), tune);
}

// A device that makes the samples of every clip it is handed, as the mixer does, and
// names what it was handed.
class MakingDevice : public engine::NullAudioDevice {
public:
    std::vector<std::string> handed;

protected:
    // Reading the shared samples is what runs the recipe; the pointer itself is not needed.
    void OnPrepared(int entryIndex) override {
        handed.push_back(entry(entryIndex).name);
        (void)entry(entryIndex).clip.sharedSamples();
    }
};

TEST(SoundBankTest, EffectsLeftOutOfTheStartAreMadeOnlyOnceWanted) {
    // The second name matches no clip and must be passed over without trouble.
    constexpr std::array<std::string_view, 2> startup = {"beep", "nothing"};
    SoundBank bank = SoundBank::Build(TwoThemes(), engine::AudioDevice::kSampleRate, {},
                                      SoundBank::Music::InBackground, startup);
    const SoundBank now = SoundBank::Build(TwoThemes());
    EXPECT_TRUE(bank.Get("beep")->isResident());
    // Four effects less the one made at the start; themes are not counted here.
    EXPECT_EQ(bank.waitingEffectCount(), 3u);
    for (const char* name : {"beepUp", "beepUpOctave", "zap"}) {
        ASSERT_NE(bank.Get(name), nullptr) << name << ": handed out before it is made";
        EXPECT_FALSE(bank.Get(name)->isResident()) << name;
        EXPECT_EQ(bank.Get(name)->frameCount(), now.Get(name)->frameCount()) << name;
    }
    // Unlike a theme, an effect not yet made has its final pointer in the group from the
    // beginning.
    EXPECT_EQ(bank.Group("beeps")[0], bank.Get("beepUpOctave"));

    // The device is handed only what is made, so handing it over makes nothing.
    MakingDevice device;
    bank.Prepare(device);
    EXPECT_EQ(device.handed, std::vector<std::string>{"beep"});
    EXPECT_FALSE(bank.Get("zap")->isResident());
    EXPECT_TRUE(bank.isComplete());

    const int generation = bank.generation();
    bank.WantEffects();
    EXPECT_FALSE(bank.isComplete()) << "on their way";
    bank.WantEffects();  // once is enough
    bank.WaitForMusic(&device);
    EXPECT_TRUE(bank.isComplete());
    EXPECT_EQ(bank.waitingEffectCount(), 0u);
    // Beep from Prepare plus the three wanted ones. A second round from the repeated WantEffects
    // would push this above four.
    EXPECT_EQ(device.handed.size(), 4u) << "each handed over once it is in";
    for (const char* name : {"beepUp", "beepUpOctave", "zap"}) {
        EXPECT_TRUE(bank.Get(name)->isResident()) << name;
        EXPECT_TRUE(SameSamples(*bank.Get(name), *now.Get(name))) << name << ": as if made at once";
    }
    EXPECT_EQ(bank.Get("tune"), nullptr) << "themes still wait for Want";
    EXPECT_EQ(bank.generation(), generation) << "nothing moved, so nothing to look up again";
    EXPECT_FALSE(bank.Poll(&device));
}

// Covers the way round the queue: playing an effect the device has not been handed brings it there
// through OnPrepared, and that makes it at once.
TEST(SoundBankTest, AnEffectPlayedBeforeItIsMadeIsMadeThereAndThen) {
    constexpr std::array<std::string_view, 1> startup = {"beep"};
    SoundBank bank = SoundBank::Build(TwoThemes(), engine::AudioDevice::kSampleRate, {},
                                      SoundBank::Music::InBackground, startup);
    const SoundBank now = SoundBank::Build(TwoThemes());
    MakingDevice device;
    bank.Prepare(device);
    ASSERT_TRUE(device.Play(*bank.Get("zap"), {}).valid());
    EXPECT_TRUE(bank.Get("zap")->isResident());
    EXPECT_TRUE(SameSamples(*bank.Get("zap"), *now.Get("zap")));
    // Wanted afterwards, the rest come in and the played one is not made twice.
    const auto played = bank.Get("zap")->sharedSamples();
    bank.WantEffects();
    bank.WaitForMusic(&device);
    EXPECT_EQ(bank.Get("zap")->sharedSamples().get(), played.get());
    EXPECT_TRUE(bank.Get("beepUp")->isResident());
}

// The start list has an effect together with InBackground alone. With no list every effect is made
// in Build, and OnDemand leaves nothing waiting whether there is a list or not.
TEST(SoundBankTest, WithoutSpeakersOrAStartListEveryEffectIsMadeAsBefore) {
    constexpr std::array<std::string_view, 1> startup = {"beep"};
    const SoundBank all =
        SoundBank::Build(TwoThemes(), engine::AudioDevice::kSampleRate, {}, SoundBank::Music::InBackground);
    EXPECT_EQ(all.waitingEffectCount(), 0u);
    EXPECT_TRUE(all.Get("zap")->isResident());
    SoundBank lazy = SoundBank::Build(TwoThemes(), engine::AudioDevice::kSampleRate, {},
                                      SoundBank::Music::OnDemand, startup);
    EXPECT_EQ(lazy.waitingEffectCount(), 0u);
    lazy.WantEffects();
    EXPECT_TRUE(lazy.isComplete());
    EXPECT_FALSE(lazy.Get("beep")->isResident()) << "on demand still makes nothing until read";
}

// The first loop must finish before the second begins: it shows that playing by the clock makes no
// samples, and the second makes them all by reading.
TEST(SoundBankTest, OnDemandNothingIsMadeUntilItsSamplesAreRead) {
    const SoundBank lazy =
        SoundBank::Build(TwoThemes(), engine::AudioDevice::kSampleRate, {}, SoundBank::Music::OnDemand);
    const SoundBank now = SoundBank::Build(TwoThemes());
    engine::NullAudioDevice device;
    lazy.Prepare(device);
    for (const std::string_view name : now.Names()) {
        const AudioClip* clip = lazy.Get(name);
        // Themes are handed out here too, whereas InBackground gives null until one is wanted and
        // taken in.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->frameCount(), now.Get(name)->frameCount()) << name << ": known without making it";
        // A device that only keeps time plays it for as long as it lasts, and makes nothing.
        const engine::VoiceHandle voice = device.Play(*clip);
        EXPECT_TRUE(device.IsAlive(voice)) << name;
        // A hundredth of a second past the end, so rounding of the length can't leave the voice
        // alive.
        device.Advance(clip->duration() + 0.01);
        EXPECT_FALSE(device.IsAlive(voice)) << name;
        EXPECT_FALSE(clip->isResident()) << name;
    }
    for (const std::string_view name : now.Names()) {
        EXPECT_TRUE(SameSamples(*lazy.Get(name), *now.Get(name))) << name << ": read, it is made as ever";
        EXPECT_TRUE(lazy.Get(name)->isResident()) << name;
    }
}

TEST(AudioClipTest, ARecipeIsMadeOnceWhenFirstReadAndMayBeLetGo) {
    int made = 0;
    // The recipe gives five samples for a promised three frames, and the counter shows each time
    // it runs.
    const AudioClip fixed("fixed", 44100, 1, 3, [&] {
        ++made;
        return std::vector<std::int16_t>{1, 2, 3, 4, 5};
    });
    EXPECT_EQ(fixed.frameCount(), 3);
    EXPECT_EQ(made, 0);
    EXPECT_FLOAT_EQ(fixed.Sample(2), 3.0f / 32767.0f);
    EXPECT_EQ(fixed.samples().size(), 3u) << "cut to the promised length";
    const AudioClip copy = fixed;
    EXPECT_EQ(copy.identity(), fixed.identity());
    EXPECT_EQ(copy.Sample(0), fixed.Sample(0));
    EXPECT_EQ(made, 1) << "copies share what was made";
    // Copies share one store, so letting go through one empties the other as well, and the next
    // read of either runs the recipe again.
    fixed.Release();
    EXPECT_FALSE(copy.isResident());
    EXPECT_EQ(copy.Sample(1), 2.0f / 32767.0f);
    EXPECT_EQ(made, 2) << "made again once nothing held it";

    // A recipe whose length is measured: known without making it, and what is made fits it.
    int measured = 0;
    int toldMade = 0;
    // The length function and the recipe disagree on purpose, 4 frames against 2, to show that the
    // measured length wins and the samples are made to fit it.
    const AudioClip told("told", 44100, 1, AudioClip::Measure([&] {
                             ++measured;
                             return 4;
                         }),
                         [&] {
                             ++toldMade;
                             return std::vector<std::int16_t>{1, 2};
                         });
    EXPECT_FALSE(told.isLengthKnown());
    EXPECT_EQ(told.frameCount(), 4);
    EXPECT_EQ(told.frameCount(), 4);
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(toldMade, 0) << "measuring makes nothing";
    EXPECT_EQ(told.samples().size(), 4u) << "padded to the measured length";

    // A recipe whose length only making it tells.
    const AudioClip spoken("spoken", 44100, 2, -1, [&] {
        ++made;
        return std::vector<std::int16_t>(9, 7);
    });
    EXPECT_FALSE(spoken.isLengthKnown());
    EXPECT_EQ(spoken.frameCount(), 4) << "whole frames only";
    EXPECT_TRUE(spoken.isLengthKnown());
    EXPECT_EQ(made, 3);
    // Samples from a clip made from samples are there for good.
    const AudioClip plain("plain", 44100, 1, {5, 6});
    // There is no recipe to make these samples again, so Release must leave them in place.
    plain.Release();
    EXPECT_TRUE(plain.isResident());
}

}  // namespace
