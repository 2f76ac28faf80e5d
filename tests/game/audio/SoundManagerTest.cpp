/*
 * Drives the sound manager in a small scene and checks what reaches a null audio device: which
 * clips play, at what volume and when. Time moves only when a test steps the scene, so delays and
 * fades are measured in whole frames. Two switches steer the manager, a flag on the settings panel
 * for effects and a stored setting for music. Writing the music setting does not pause or resume
 * anything here, so tests pair it with PauseMusic or ContinueMusic. The final test checks the clip
 * table alone, without a scene.
 */
#include "game/audio/SoundManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/content/JsonLoad.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemorySettingsStore.hpp"
#include "game/audio/SoundPrefab.hpp"
#include "game/ui/SettingPanel.hpp"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioEvent;
using game::SFX;
using game::SoundManager;
using game::SoundPrefab;

// Makes a mono clip of the wanted length. The samples are a ramp that repeats every 100 frames,
// from 0 up to 9900, which fits 16 bits; the tests look at length and name, not at the sound.
AudioClip Tone(const char* name, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * AudioDevice::kSampleRate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>((i % 100) * 100);
    return AudioClip(name, AudioDevice::kSampleRate, 1, std::move(samples));
}

// The manager as the game wires it: two child sources over a null device, the
// settings panel's effects switch and an in-memory profile.
class SoundManagerTest : public testing::Test {
protected:
    SoundManagerTest() {
        // The store and the audio system are in place before the first object is created.
        store.Publish();
        scene.AddSystem<engine::AudioSystem>(&device, &scene.time);
        {
            // The scope ends at the closing brace, after the sources and the clip table are set
            // and before the panel is initialised and the first frame runs.
            auto scope = scene.Build();
            engine::GameObject* root = scene.CreateObject("SoundManager");
            sfxSource = scene.CreateObject("SfxPlayer", root)->AddComponent<engine::AudioSource>();
            musicSource = scene.CreateObject("MusicPlayer", root)->AddComponent<engine::AudioSource>();
            musicSource->bus = engine::AudioBus::Music;
            sound = root->AddComponent<SoundManager>();
            // SFX::warning has two rows on purpose, for the test of which one wins, and
            // SFX::purchase has none.
            sound->soundPrefab.clips = {{&click, SFX::clickSFX},  {&theme, SFX::theme},
                                        {&race, SFX::themeLight}, {&boss, SFX::bossTheme},
                                        {&warning, SFX::warning}, {&warningLoud, SFX::warning}};
            sound->soundPrefab.killClips = {&click, &warning};
            panel = scene.CreateObject("SettingPanel")->AddComponent<game::SettingPanel>();
        }
        panel->Init();
        scene.Step(1);
    }

    // Turns seconds into frames at sixty a second, so 0.25 is 15 frames. Rounding keeps a product
    // such as 20.999 from losing a frame. The count ignores timeScale: a frozen game still steps
    // them.
    void Wait(double seconds) { scene.Step(static_cast<int>(std::lround(seconds * 60.0))); }
    void SetEffects(bool on) { panel->isSFXEnabled = on; }
    // Only writes the setting. A test that acts out the player's switch also has to call
    // PauseMusic or ContinueMusic.
    void SetMusic(bool on) { store.SetInt("MusicOn", on ? 1 : 0); }

    // The store and the device are declared before the scene and so destroyed after it; the audio
    // system in the scene was given a pointer to the device.
    engine::MemorySettingsStore store;
    engine::NullAudioDevice device;
    engine::Scene scene;
    // These point at components the scene created; the fixture does not delete them.
    engine::AudioSource* sfxSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    SoundManager* sound = nullptr;
    game::SettingPanel* panel = nullptr;
    // Member initialisers run before the constructor body, so the table filled there takes the
    // addresses of finished clips.
    AudioClip click = Tone("click", 0.1);
    AudioClip warning = Tone("warning", 0.5);
    AudioClip warningLoud = Tone("warningLoud", 0.5);
    // Themes last four seconds, longer than the positions checked below (1.0 and 1.5), so a loop
    // back to the start cannot be mistaken for them.
    AudioClip theme = Tone("theme", 4.0);
    AudioClip race = Tone("race", 4.0);
    AudioClip boss = Tone("boss", 4.0);
};

TEST_F(SoundManagerTest, EffectsPlayAsOneShotsWithTheFixedBoost) {
    sound->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    ASSERT_EQ(device.CountPlays("click"), 1);
    EXPECT_FLOAT_EQ(device.LastPlay("click")->volume, 1.15f);
    EXPECT_FALSE(device.LastPlay("click")->loop);
    // A name without a row plays nothing.
    sound->PlaySFX(SFX::purchase, 1.0f, 0.0f);
    EXPECT_EQ(device.records().size(), 1u);
}

TEST_F(SoundManagerTest, TheEffectsSwitchIsReadWhenASoundIsAskedFor) {
    SetEffects(false);
    sound->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    sound->PlaySFX(SFX::warning, 1.0f, 0.5f);
    SetEffects(true);
    // Twice the half-second delay, so a sound that had been queued in spite of the switch would
    // have played by now.
    Wait(1.0);
    EXPECT_EQ(device.CountPlays("click"), 0);
    EXPECT_EQ(device.CountPlays("warningLoud"), 0) << "asked for while effects were off";

    // The delay is 30 frames. The first wait ends at frame 18, before it, and the second at frame
    // 36, after it.
    sound->PlaySFX(SFX::warning, 0.5f, 0.5f);
    SetEffects(false);
    Wait(0.3);
    EXPECT_EQ(device.CountPlays("warningLoud"), 0) << "waits in game time";
    Wait(0.3);
    ASSERT_EQ(device.CountPlays("warningLoud"), 1) << "asked for while effects were on";
    // The boost is added, not multiplied: 0.5 + 0.15 = 0.65, where a factor of 1.15 would give
    // 0.575.
    EXPECT_FLOAT_EQ(device.LastPlay("warningLoud")->volume, 0.65f);
}

TEST_F(SoundManagerTest, DelayedEffectsWaitInGameTime) {
    sound->PlaySFX(SFX::clickSFX, 1.0f, 0.5f);
    scene.time.timeScale = 0.0f;
    // 120 frames pass without any game time, so the half-second delay has not moved at all.
    Wait(2.0);
    EXPECT_EQ(device.CountPlays("click"), 0);
    scene.time.timeScale = 1.0f;
    Wait(0.6);
    EXPECT_EQ(device.CountPlays("click"), 1);
}

TEST_F(SoundManagerTest, StopSfxCutsEveryOneShotStillSounding) {
    // No frame runs between these calls, so both clips are still sounding on the one source when
    // the stop comes.
    sound->PlaySFX(SFX::warning, 1.0f, 0.0f);
    sound->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    ASSERT_TRUE(sfxSource->isPlaying());
    sound->StopSFX();
    EXPECT_FALSE(sfxSource->isPlaying());
    EXPECT_EQ(device.aliveVoiceCount(), 0);
}

TEST_F(SoundManagerTest, WithMusicOffAThemeLoadsPausedUntilMusicComesBack) {
    SetMusic(false);
    sound->PlayMusic(&theme);
    // The theme counts as current although it is silent; currentMusic and IsMusicPlaying answer
    // different questions.
    EXPECT_EQ(sound->currentMusic(), &theme);
    EXPECT_TRUE(musicSource->isPaused());
    EXPECT_FALSE(sound->IsMusicPlaying());
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.3f);

    SetMusic(true);
    sound->ContinueMusic();
    EXPECT_TRUE(sound->IsMusicPlaying());
    EXPECT_EQ(musicSource->playingClip(), &theme);
    EXPECT_TRUE(device.LastPlay("theme")->loop);
}

TEST_F(SoundManagerTest, WithMusicOffChangesAreIgnoredButTheLastOneIsWhatComesBack) {
    // In these calls a true third argument swaps the theme at once and false fades to it; a true
    // fourth argument carries the play position over.
    sound->ChangeMusic(SFX::theme, 0.6f, true, false);
    SetMusic(false);
    sound->PauseMusic();
    sound->ChangeMusic(SFX::bossTheme, 0.6f, true, false);
    EXPECT_EQ(sound->currentMusic(), &theme) << "changes are ignored while music is off";
    EXPECT_EQ(device.CountPlays("boss"), 0);
    // MusicOn is still 0 during this call, so the music has to resume without waiting for the
    // stored setting.
    sound->ContinueMusic();  // as the switch does, before it stores the setting
    SetMusic(true);
    EXPECT_EQ(musicSource->playingClip(), &boss) << "the theme the game asked for last";
    EXPECT_TRUE(sound->IsMusicPlaying());
}

// Music switched off while a fade runs: the new theme must stay silent until the
// switch comes on again, and then it (not the old one) plays.
TEST_F(SoundManagerTest, MusicSwitchedOffDuringAFadeHoldsTheNewThemeUntilItIsOnAgain) {
    sound->PlayMusic(&race);
    // The race theme already plays, so this request restarts nothing and just lifts its volume to
    // 0.4.
    sound->ChangeMusic(SFX::themeLight, 0.4f, true, false);
    sound->ChangeMusic(SFX::bossTheme, 0.6f, false, false);
    // 0.2 seconds falls in the first half of the fade, while the old theme is still the one
    // playing.
    Wait(0.2);
    SetMusic(false);
    sound->PauseMusic();  // as the switch does
    // A whole fade takes one second, so by now it must have ended and cleared isChanging even with
    // music off.
    Wait(1.5);
    EXPECT_FALSE(sound->isChanging);
    EXPECT_FALSE(sound->IsMusicPlaying());
    EXPECT_EQ(device.CountPlays("boss"), 0) << "the new theme started with music off";
    sound->ContinueMusic();  // as the switch does, before it stores the setting
    SetMusic(true);
    EXPECT_EQ(musicSource->playingClip(), &boss);
    EXPECT_TRUE(sound->IsMusicPlaying());
}

TEST_F(SoundManagerTest, AStopDuringAFadeKeepsTheNewThemeFromStarting) {
    sound->PlayMusic(&race);
    sound->ChangeMusic(SFX::themeLight, 0.4f, true, false);
    sound->ChangeMusic(SFX::bossTheme, 0.6f, false, false);
    Wait(0.2);
    sound->StopMusic();  // the level ended
    // Runs well past the moment the fade would have started the boss theme.
    Wait(1.5);
    EXPECT_FALSE(sound->IsMusicPlaying());
    EXPECT_EQ(device.CountPlays("boss"), 0);
    EXPECT_FALSE(sound->isChanging);
}

// Switching music on brings back the theme of the screen on show, whatever stopped
// or paused the music on the way there.
TEST_F(SoundManagerTest, MusicOnAfterAStopPlaysTheThemeOfTheScreenOnShow) {
    enum class Step { Off, On, Stop, AskRace };
    const struct {
        const char* what;
        std::vector<Step> steps;
        const AudioClip* heard;  // nullptr: silence
    } cases[] = {
        {"switched off, level ended, race asked for while off",
         {Step::Off, Step::Stop, Step::AskRace, Step::On},
         &race},
        {"level ended, switched off, race asked for while off",
         {Step::Stop, Step::Off, Step::AskRace, Step::On},
         &race},
        {"switched off, level ended, no theme since", {Step::Off, Step::Stop, Step::On}, nullptr},
        {"level ended, race asked for, switched off and on",
         {Step::Stop, Step::AskRace, Step::Off, Step::On},
         &race},
    };
    for (const auto& c : cases) {
        // The cases share one manager, so each begins by clearing what the last one left. The
        // assertion below confirms the home theme is playing before the steps start.
        sound->StopMusic();
        SetMusic(true);
        sound->ChangeMusic(SFX::theme, 0.6f, true, false);  // the home screen
        ASSERT_EQ(musicSource->playingClip(), &theme) << c.what;
        Wait(0.5);
        for (const Step step : c.steps) {
            switch (step) {
            case Step::Off:
                SetMusic(false);
                sound->PauseMusic();
                break;
            case Step::On:
                // The two switch steps differ in order: On resumes before storing the setting, Off
                // stores it before pausing.
                sound->ContinueMusic();
                SetMusic(true);
                break;
            case Step::Stop:
                sound->StopMusic();
                break;
            case Step::AskRace:
                sound->ChangeMusic(SFX::themeLight, 0.4f, true, false);
                break;
            }
            // Six frames between steps let the manager update before the next one, instead of
            // taking them all in a single frame.
            Wait(0.1);
        }
        EXPECT_EQ(sound->IsMusicPlaying(), c.heard != nullptr) << c.what;
        // Silence means no clip on the source at all, not a theme held on pause.
        EXPECT_EQ(musicSource->playingClip(), c.heard) << c.what;
    }
}

TEST_F(SoundManagerTest, PauseAndContinueKeepThePlace) {
    sound->PlayMusic(&theme);
    Wait(1.0);
    sound->PauseMusic();
    EXPECT_FALSE(sound->IsMusicPlaying());
    Wait(1.0);
    sound->ContinueMusic();
    // The position is 1.0 and not 2.0, because the second spent on pause does not count. The
    // margin of 0.05 is three frames.
    EXPECT_NEAR(musicSource->time(), 1.0, 0.05);
    sound->StopMusic();
    EXPECT_FALSE(sound->IsMusicPlaying());
}

TEST_F(SoundManagerTest, ContinueWithNothingLoadedStartsTheMenuTheme) {
    // On a manager that has played nothing this falls back to the theme row. After StopMusic the
    // same call stays silent, as the third case above shows.
    sound->ContinueMusic();
    EXPECT_TRUE(sound->IsMusicPlaying());
    EXPECT_EQ(sound->currentMusic(), &theme);
}

TEST_F(SoundManagerTest, TheLastRowOfANameWins) {
    EXPECT_EQ(sound->soundPrefab.GetClip(SFX::warning), &warningLoud);
    sound->PlaySFX(SFX::warning, 1.0f, 0.0f);
    EXPECT_EQ(device.CountPlays("warningLoud"), 1);
    EXPECT_EQ(device.CountPlays("warning"), 0);
}

TEST_F(SoundManagerTest, ANewThemeStartsAtItsOwnVolumeOnlyARepeatAppliesTheRequest) {
    sound->PlayMusic(&theme);
    sound->ChangeMusic(SFX::themeLight, 0.4f, true, false);
    EXPECT_EQ(musicSource->playingClip(), &race);
    // The 0.4 in the request is not used on a change of theme; it takes effect when the same theme
    // is asked for again.
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.3f);
    const int plays = device.CountPlays("race");
    Wait(1.0);
    sound->ChangeMusic(SFX::themeLight, 0.4f, true, false);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.4f);
    EXPECT_EQ(device.CountPlays("race"), plays) << "the playing theme is not restarted";
    EXPECT_NEAR(musicSource->time(), 1.0, 0.05);
}

TEST_F(SoundManagerTest, AChangeWithTheTimeCarriesThePositionOver) {
    sound->PlayMusic(&theme);
    Wait(1.5);
    sound->ChangeMusic(SFX::themeLight, 0.4f, true, true);
    EXPECT_EQ(musicSource->playingClip(), &race);
    // The race theme was never played before, so a position of 1.5 can only have come from the old
    // theme.
    EXPECT_NEAR(musicSource->time(), 1.5, 0.05);
}

TEST_F(SoundManagerTest, TheBossThemeFadesOutTheOldAndInTheNewOverHalfASecondEach) {
    sound->PlayMusic(&race);
    // Repeating the playing theme sets the volume to 0.4, which gives the fade a known starting
    // point.
    sound->ChangeMusic(SFX::themeLight, 0.4f, true, false);
    ASSERT_FLOAT_EQ(musicSource->volume(), 0.4f);
    device.ClearRecords();
    // Event times are compared with this reading of the device clock.
    const double start = device.clock();

    sound->ChangeMusic(SFX::bossTheme, 0.6f, false, false);
    EXPECT_TRUE(sound->isChanging);
    Wait(0.25);
    EXPECT_EQ(musicSource->playingClip(), &race);
    // Halfway through the fade-out: 0.4 * (1 - 0.25 / 0.5) = 0.2. One frame moves the volume by
    // about 0.013, so the margin covers two.
    EXPECT_NEAR(musicSource->volume(), 0.2f, 0.03f);
    // 0.6 seconds in total, just past the change of theme at 0.5. The next wait brings it to 1.2,
    // past the end at 1.0.
    Wait(0.35);
    EXPECT_EQ(musicSource->playingClip(), &boss);
    Wait(0.6);
    EXPECT_FALSE(sound->isChanging);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.6f);

    // The gains the device saw: down to silence, the boss theme started, up to 0.6.
    double silentAt = -1.0, bossAt = -1.0, fullAt = -1.0;
    // Keeps the first silent gain and the first full gain of the boss theme. Times start at -1 to
    // mean not seen yet, and the small margin on 0.6 allows for float rounding.
    for (const AudioEvent& e : device.events()) {
        if (e.kind == AudioEvent::Kind::Gain && e.value <= 0.0f && silentAt < 0.0) silentAt = e.time;
        if (e.kind == AudioEvent::Kind::Play && e.clipName == "boss") bossAt = e.time;
        if (e.kind == AudioEvent::Kind::Gain && e.clipName == "boss" && e.value >= 0.6f - 1e-4f &&
            fullAt < 0.0)
            fullAt = e.time;
    }
    EXPECT_NEAR(silentAt - start, 0.5, 0.05);
    // The new theme may start only once the old one is silent, or the switch would be heard as a
    // cut.
    EXPECT_GE(bossAt, silentAt);
    EXPECT_NEAR(fullAt - bossAt, 0.5, 0.05);
}

TEST_F(SoundManagerTest, ASecondFadeWaitsForTheFirstAndStartsFromWhereItLeft) {
    sound->PlayMusic(&race);
    sound->ChangeMusic(SFX::themeLight, 0.4f, true, false);
    sound->ChangeMusic(SFX::bossTheme, 0.6f, false, false);
    Wait(0.2);
    sound->ChangeMusic(SFX::theme, 0.5f, false, false);
    // At 1.2 seconds the first fade is over (1.0) and the second is fading the boss theme out,
    // which lasts until about 1.5. The next wait ends at 2.4, past the second fade's end near 2.0.
    Wait(1.0);
    EXPECT_EQ(musicSource->playingClip(), &boss) << "the first fade runs to its end";
    Wait(1.2);
    EXPECT_EQ(musicSource->playingClip(), &theme);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.5f);
    EXPECT_FALSE(sound->isChanging);
}

TEST_F(SoundManagerTest, ChangeVolumnHandsBackTheVolumeItReplaced) {
    sound->PlayMusic(&theme);
    // The returned value lets a caller lower the music for a while and then put back exactly what
    // was there.
    const float kept = sound->ChangeVolumn(0.1f);
    EXPECT_FLOAT_EQ(kept, 0.3f);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.1f);
    EXPECT_FLOAT_EQ(sound->ChangeVolumn(kept), 0.1f);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.3f);
}

TEST_F(SoundManagerTest, PlayMusicByNameOverAPlayingThemeChangesWithAFade) {
    // With nothing playing, the named theme starts at once; the second call finds a theme playing
    // and goes through the one-second fade.
    sound->PlayMusic(SFX::theme, 0.6f);
    EXPECT_EQ(musicSource->playingClip(), &theme);
    sound->PlayMusic(SFX::bossTheme, 0.6f);
    EXPECT_TRUE(sound->isChanging);
    Wait(1.2);
    EXPECT_EQ(musicSource->playingClip(), &boss);
}

// A theme asked for while it is still being synthesised plays once it comes in.
TEST_F(SoundManagerTest, AThemeAskedForBeforeItIsReadyPlaysWhenItComesIn) {
    auto def = engine::ParseJson<engine::SoundBankDef>(R"({
      "instruments": {"lead": {"voices": [{"wave": "square", "env": [0.005, 0.1, 0.6, 0.05]}]}},
      "sounds": {"clickSFX": {"voices": [{"freq": 880, "env": [0.001, 0.05, 0, 0.01]}]}},
      "music": {"theme": {"bpm": 120, "bars": 1, "tracks": [{"instrument": "lead", "notes": "C4 2, E4 2"}]}}
    })",
                                                       "sounds.json", engine::SoundBankReader::Read);
    ASSERT_TRUE(def.ok()) << def.error().ToString();
    // Music is built in the background, so the bank can be used before its theme is ready.
    engine::SoundBank bank = engine::SoundBank::Build(def.value(), AudioDevice::kSampleRate, {},
                                                      engine::SoundBank::Music::InBackground);
    sound->bank = &bank;
    scene.Step(1);  // the table is taken from the bank
    sound->ChangeMusic(SFX::theme, 0.6f, true, false);
    // The request finds no finished clip, and the manager has to remember it without reporting any
    // music as loaded.
    scene.Step(1);
    EXPECT_EQ(sound->currentMusic(), nullptr);
    EXPECT_FALSE(sound->IsMusicPlaying());
    // Blocks until the theme is built, so the test does not depend on how fast the background work
    // runs. The step after it lets the manager pick the theme up.
    bank.WaitForMusic(&device);
    scene.Step(1);
    ASSERT_NE(sound->currentMusic(), nullptr);
    EXPECT_EQ(sound->currentMusic()->name(), "theme");
    EXPECT_TRUE(sound->IsMusicPlaying());
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.3f) << "a new theme starts as any change does";
    // The bank is a local and dies before the fixture's scene does, so the manager must not keep
    // pointing at it.
    sound->bank = nullptr;
}

TEST(SoundPrefab, KillCallsAndCoinClips) {
    AudioClip a = Tone("a", 0.1), b = Tone("b", 0.1);
    SoundPrefab prefab;
    // An empty table answers null, and the coin draw below does the same instead of picking from
    // an empty list.
    EXPECT_EQ(prefab.GetClip(SFX::clickSFX), nullptr);
    engine::Random random(7);
    EXPECT_EQ(prefab.GetCoinClip(random), nullptr);
    prefab.killClips = {&a, &b};
    EXPECT_EQ(prefab.GetKillClip(0), &a);
    EXPECT_EQ(prefab.GetKillClip(1), &b);
    // An index past the end or below zero gives null, so the valid range here is 0 to 1.
    EXPECT_EQ(prefab.GetKillClip(2), nullptr);
    EXPECT_EQ(prefab.GetKillClip(-1), nullptr);
    prefab.coinClips = {&a, &b};
    int seenA = 0;
    for (int i = 0; i < 200; ++i) seenA += prefab.GetCoinClip(random) == &a ? 1 : 0;
    // Of 200 even draws about 100 should be a, with a standard deviation near 7, so 60 to 140 is a
    // wide band. The fixed seed makes each run draw the same.
    EXPECT_GT(seenA, 60);
    EXPECT_LT(seenA, 140);
}

}  // namespace
