/*
 * Loads the shipped sound file into one bank shared by the whole suite and measures its clips for
 * presence, length, loudness, pitch and clean edges. The fixture fills the static bank before the
 * first test and checks it before each one, so test bodies use it without a null check. Names come
 * from tables here, from the game's own enum and startup list, or from the bank itself, and a
 * probe over the samples supplies the figures. On-demand clips are compared with the shared
 * bank's, while the spoken lines are tested outside the fixture with two banks of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SignalProbe.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/content/JsonLoad.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/audio/SFX.hpp"

// Checks on the shipped content/sounds.json: everything the game asks for is
// there, and every clip is fit to be heard.
namespace {

using engine::AudioClip;
using engine::SoundBank;
using engine::test::SignalProbe;

// The theme test expects each of these to be marked as music and to hold two channels. The general
// effect test excuses music from its silence and length checks, so the loop rules there are what
// cover these names.
const char* const kThemes[] = {"theme",          "themeLight",     "bossTheme",
                               "eventMenuTheme", "eventGameTheme", "eventBossTheme"};

// Lists the rider and weapon code draws from, with the least each must hold.
const std::pair<const char*, std::size_t> kGroups[] = {
    {"coin", 3},    {"killStreak", 7},    {"bodyHit", 3}, {"blood", 2},       {"hurt", 2},
    {"explode", 3}, {"hitWhenFrozen", 2}, {"dead", 2},    {"frostLaunch", 1}, {"sawHit", 1},
    {"knifeHit", 1},
};

const char* const kRiderAndWeaponSounds[] = {
    "boostWhoosh", "jump",         "landThud",     "arrowHit",   "iceForming",   "toxicBubble",
    "flashCharge", "flashBoost",   "headShotHit",  "gunShot",    "smgBurst",     "heavyShot",
    "bowShot",     "rocketLaunch", "laserZap",     "laserBurst", "laserCharge",  "laserBurn",
    "flameStart",  "flameLoop",    "flameOff",     "sawWhirr",   "mineDrop",     "mineBeep",
    "mineCharge",  "dartShot",     "sentryCharge", "sentryShot", "weaponReload", "weaponDrop",
};

class SoundsContentTest : public testing::Test {
protected:
    // Runs once for the suite, so the sounds are loaded a single time and shared by its tests. A
    // failed load leaves bank null and keeps the reason in loadError for SetUp to print; exactly
    // one of the two pointers is set afterwards.
    static void SetUpTestSuite() {
        Result result = SoundBank::Load(std::string(GEARSTORM_SOURCE_CONTENT_DIR) + "/sounds.json");
        if (!result.ok()) {
            loadError = new std::string(result.error().ToString());
            return;
        }
        bank = new SoundBank(std::move(result).value());
    }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
        delete loadError;
        loadError = nullptr;
    }
    // A fatal failure in SetUp keeps GoogleTest from running the test body, which is why the
    // bodies can dereference bank freely. The message is evaluated only when the check fails, the
    // one case in which loadError points to something.
    void SetUp() override { ASSERT_NE(bank, nullptr) << *loadError; }

    using Result = engine::Result<SoundBank>;
    static SoundBank* bank;
    static std::string* loadError;
};

SoundBank* SoundsContentTest::bank = nullptr;
std::string* SoundsContentTest::loadError = nullptr;

TEST_F(SoundsContentTest, HasEveryNamedGameSound) {
    // Casting each number from 0 up to kSfxCount walks the whole enum, so a value added before the
    // count is checked here with no change to this test. It relies on the values being consecutive
    // from zero.
    for (int i = 0; i < game::kSfxCount; ++i) {
        const char* name = game::SfxName(static_cast<game::SFX>(i));
        EXPECT_TRUE(bank->Has(name)) << name;
    }
    for (const char* name : kRiderAndWeaponSounds) EXPECT_TRUE(bank->Has(name)) << name;
    // A name here that the file lacks would leave a menu sound to be made when it first plays.
    for (const std::string_view name : game::StartupSfxNames()) {
        // Startup names have to be plain effects: a name that is present but marked as music fails
        // too.
        EXPECT_TRUE(bank->Has(name) && !bank->IsMusic(name)) << name;
    }
}

TEST_F(SoundsContentTest, GroupsHoldEnoughClips) {
    // The least count is a floor, so a group may gain clips without this table changing. Losing
    // one below the floor fails, as with two clips left in "coin", which needs 3.
    for (const auto& [group, least] : kGroups) {
        const auto clips = bank->Group(group);
        EXPECT_GE(clips.size(), least) << group;
        for (const AudioClip* clip : clips) EXPECT_NE(clip, nullptr) << group;
    }
}

TEST_F(SoundsContentTest, ThemesAreStereoLoopsOfThirtyToSixtySeconds) {
    for (const char* name : kThemes) {
        const AudioClip* clip = bank->Get(name);
        // Fatal, because the lines below dereference the clip; a missing theme ends the test here
        // and the themes after it are not looked at.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(bank->IsMusic(name)) << name;
        EXPECT_EQ(clip->channels(), 2) << name;
        // Shorter loops come round so often in a menu or a race that the repeat wears thin.
        EXPECT_GE(clip->duration(), 30.0) << name;
        EXPECT_LE(clip->duration(), 60.0) << name;
        // A seamless loop: the last frame flows into the first.
        const float step = std::abs(clip->Sample(clip->frameCount() - 1) - clip->Sample(0));
        EXPECT_LT(step, 0.25f) << name;
        EXPECT_GT(SignalProbe(*clip).Rms(0.0, clip->duration()), 0.05) << name << " is too quiet";
    }
}

TEST_F(SoundsContentTest, EffectsAreAudibleUnclippedAndStartAndEndInSilence) {
    for (const std::string_view name : bank->Names()) {
        // The name was listed by this same bank, so the lookup is dereferenced directly.
        const AudioClip& clip = *bank->Get(name);
        const SignalProbe probe(clip);
        const std::string label(name);
        EXPECT_GT(clip.frameCount(), 0) << label;
        EXPECT_GT(probe.Peak(), 0.1f) << label << " is nearly silent";
        EXPECT_LT(probe.Peak(), 0.999f) << label << " reaches full scale";
        // Loops are cut in mid-sound, so a silent first and last sample would put a gap at their
        // seam. They leave before the edge and length checks but have already passed the peak
        // checks; the two effects named here are tested again in LoopingEffectsLoop.
        if (bank->IsMusic(name) || name == "flameLoop" || name == "sawWhirr") continue;
        // Compared exactly with zero: a clip that begins or ends away from zero makes an audible
        // click as it starts or stops.
        EXPECT_EQ(clip.Sample(0), 0.0f) << label;
        EXPECT_EQ(clip.Sample(clip.frameCount() - 1), 0.0f) << label;
        EXPECT_LT(clip.duration(), 5.0) << label;
    }
}

TEST_F(SoundsContentTest, CountdownIsThreeBeepsOneSecondApart) {
    const AudioClip& clip = *bank->Get("countDown");
    const std::vector<double> onsets = SignalProbe(clip).Onsets(0.2f, 0.4);
    // Fatal, since the lines below index three onsets.
    ASSERT_EQ(onsets.size(), 3u);
    EXPECT_NEAR(onsets[1] - onsets[0], 1.0, 0.01);
    EXPECT_NEAR(onsets[2] - onsets[1], 1.0, 0.01);
    // The third beep starts about 2 s after the first, so a clip longer than 2.4 s leaves it room
    // to sound.
    EXPECT_GT(clip.duration(), 2.4);
    EXPECT_LT(clip.duration(), 3.5);
}

TEST_F(SoundsContentTest, ApplauseLastsAboutTwoSeconds) {
    const AudioClip& clip = *bank->Get("clap");
    const SignalProbe probe(clip);
    EXPECT_GT(clip.duration(), 1.5);
    EXPECT_LT(clip.duration(), 3.0);
    // Busy throughout, not a single slap.
    EXPECT_GT(probe.Rms(0.2, 0.5), 0.03);
    // The later window has a lower floor, 0.02 against 0.03, so the applause may fade but must
    // still be going after a second.
    EXPECT_GT(probe.Rms(1.0, 1.3), 0.02);
}

TEST_F(SoundsContentTest, KillStreakStingsAndCombosRise) {
    for (const char* group : {"killStreak", "combo", "cup"}) {
        const auto clips = bank->Group(group);
        // Compares neighbours, so the order of clips within a group matters: swapping two of them
        // breaks the rise. A group with fewer than two clips has nothing to compare.
        for (std::size_t i = 1; i < clips.size(); ++i) {
            const double before = SignalProbe(*clips[i - 1]).PitchHz(0.0, 0.05, 80.0, 2500.0);
            const double after = SignalProbe(*clips[i]).PitchHz(0.0, 0.05, 80.0, 2500.0);
            // The margin of 3 per cent is about half a semitone. After a clip at 440 Hz the next
            // must measure above 453.2 Hz, so small measuring errors don't pass for a rise. The
            // message counts clips from one.
            EXPECT_GT(after, before * 1.03) << group << " step " << i + 1;
        }
    }
}

TEST_F(SoundsContentTest, LoopingEffectsLoop) {
    for (const char* name : {"flameLoop", "sawWhirr"}) {
        const AudioClip& clip = *bank->Get(name);
        const SignalProbe probe(clip);
        // No dip at the seam: the first and last hundredths are as loud as the middle.
        const double middle = probe.Rms(clip.duration() * 0.4, clip.duration() * 0.6);
        EXPECT_GT(probe.Rms(0.0, 0.01), middle * 0.5) << name;
        EXPECT_GT(probe.Rms(clip.duration() - 0.01, clip.duration()), middle * 0.5) << name;
    }
}

// Runs without speakers make clips only when something reads them: each shipped clip
// must know its length beforehand and sound the same when it is made.
TEST_F(SoundsContentTest, ClipsMadeOnDemandAreTheSameAndKnowTheirLengthBeforehand) {
    // Loads the same file a second time with clips made on demand; the suite's shared bank is the
    // reference.
    const auto lazy = SoundBank::Load(std::string(GEARSTORM_SOURCE_CONTENT_DIR) + "/sounds.json",
                                      engine::AudioDevice::kSampleRate, {}, SoundBank::Music::OnDemand);
    ASSERT_TRUE(lazy.ok()) << lazy.error().ToString();
    for (const std::string_view name : bank->Names()) {
        const AudioClip& clip = *lazy.value().Get(name);
        const std::string label(name);
        ASSERT_TRUE(clip.isLengthKnown()) << label;
        EXPECT_EQ(clip.frameCount(), bank->Get(name)->frameCount()) << label;
        // Has to come before samples() is called below, since reading is what makes the clip.
        // Coming after frameCount(), it also shows that asking for the length makes nothing.
        EXPECT_FALSE(clip.isResident()) << label << " was made before anything read it";
        const auto made = clip.samples();
        const auto ever = bank->Get(name)->samples();
        // With both end iterators given, std::equal also fails when the two lengths differ.
        EXPECT_TRUE(std::equal(made.begin(), made.end(), ever.begin(), ever.end())) << label;
    }
}

// The announcer's lines as the build recorded them (skipped where the build had no
// speech synthesiser): every speaking sound uses its recordings, and they are fit to hear.
TEST(SpokenLines, EverySpeakingSoundUsesItsRecordings) {
    const std::string content = GEARSTORM_SOURCE_CONTENT_DIR;
    const std::filesystem::path dir = game::ContentLoader::SpeechDirFor(content);
    // One known recording stands as the sign that the build made the lines. Without it the test is
    // skipped, not failed.
    if (dir.empty() || !std::filesystem::exists(dir / "headShot-0.wav"))
        GTEST_SKIP() << "no recorded lines in this build (espeak-ng was not found)";
    const auto def =
        engine::LoadJsonFile<engine::SoundBankDef>(content + "/sounds.json", engine::SoundBankReader::Read);
    ASSERT_TRUE(def.ok()) << def.error().ToString();
    // Collected from the definitions, so a sound that gains speech is checked without being listed
    // here.
    std::vector<std::string> speaking;
    for (const auto& s : def.value().sounds) {
        if (!s.sound.speech.empty()) speaking.push_back(s.name);
    }
    const SoundBank spoken = SoundBank::Build(def.value(), engine::AudioDevice::kSampleRate, dir);
    const SoundBank standIns = SoundBank::Build(def.value());
    EXPECT_EQ(spoken.spokenCount(), static_cast<int>(speaking.size()));
    EXPECT_EQ(standIns.spokenCount(), 0);
    for (const std::string& name : speaking) {
        const AudioClip& clip = *spoken.Get(name);
        const SignalProbe probe(clip);
        EXPECT_GT(probe.Peak(), 0.3f) << name;
        EXPECT_LT(probe.Peak(), 0.999f) << name << " reaches full scale";
        EXPECT_GT(probe.Rms(0.0, clip.duration()), 0.04) << name << " is too quiet to follow";
        EXPECT_EQ(clip.Sample(0), 0.0f) << name;
        EXPECT_EQ(clip.Sample(clip.frameCount() - 1), 0.0f) << name;
        EXPECT_GT(clip.duration(), 0.3) << name;
        EXPECT_LT(clip.duration(), 4.0) << name;
        const AudioClip& standIn = *standIns.Get(name);
        // Frame counts are compared first because this form of std::equal takes no end for the
        // second range. Different lengths already prove the clips differ; with equal lengths a
        // single differing sample is enough.
        EXPECT_TRUE(clip.frameCount() != standIn.frameCount() ||
                    !std::equal(clip.samples().begin(), clip.samples().end(), standIn.samples().begin()))
            << name << " sounds just like its stand-in";
    }
    // The count still lands on the beat: "three", "two", "one" a second apart.
    const std::vector<double> onsets = SignalProbe(*spoken.Get("countDown")).Onsets(0.2f, 0.6);
    ASSERT_EQ(onsets.size(), 3u);
    // Spoken words get a tolerance of 30 ms, where the beeps of the shared bank get 10 ms.
    EXPECT_NEAR(onsets[1] - onsets[0], 1.0, 0.03);
    EXPECT_NEAR(onsets[2] - onsets[1], 1.0, 0.03);
}

}  // namespace
