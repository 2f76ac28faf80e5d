/*
 * Checks that the sound and music switches act at once on what is playing, are written to the
 * settings store, and leave the right music behind. The fixture class brings a real race under
 * way, since the switches are tested against sounds the game itself has started. Effects are
 * followed through play counts, music through the player's state, clip and volume.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "game/app/GameWorld.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/SettingPanel.hpp"
#include "support/GameFixture.hpp"

namespace {

using namespace game;
using testing_support::GameFixture;

// A race under way, as the player would reach the pause screen and its switches.
class SoundSwitchesTest : public testing::Test {
protected:
    SoundSwitchesTest() {
        // A constructor can't use the ASSERT macros, which return from the function, so a failed
        // wait is recorded here and the test body still runs.
        EXPECT_TRUE(fx.StepUntil([] { return Controller::Instance->isHome; }, 60 * 5));
        Controller::Instance->PlayChallenge(0);  // as the home screen starts level 1
        EXPECT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        fx.Step(30);
    }
    SoundManager& sound() { return *SoundManager::Instance; }
    SettingPanel& settings() { return *SettingPanel::Instance; }

    GameFixture fx;
};

// SFXToggle returns the new state. Turning effects off makes no click, and a click asked for while
// they are off isn't counted; turning them on plays exactly one.
TEST_F(SoundSwitchesTest, TurningEffectsOffSilencesThemAndOnAgainClicks) {
    sound().PlaySFX(SFX::warning, 1.0f, 0.0f);
    ASSERT_TRUE(sound().sfxPlayer->isPlaying());
    EXPECT_FALSE(settings().SFXToggle());
    // The fallback is the opposite of the expected value, here and in the check for on, so an
    // entry that was never written fails the test.
    EXPECT_EQ(fx.store().GetInt("SoundOn", 1), 0);
    EXPECT_FALSE(sound().sfxPlayer->isPlaying()) << "every playing effect stops";
    // Taken as a base because the count runs over the whole fixture and earlier clicks may be in
    // it.
    const int clicks = fx.audio().CountPlays("clickSFX");
    sound().PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    EXPECT_EQ(fx.audio().CountPlays("clickSFX"), clicks);
    EXPECT_TRUE(settings().SFXToggle());
    EXPECT_EQ(fx.store().GetInt("SoundOn", 0), 1);
    EXPECT_EQ(fx.audio().CountPlays("clickSFX"), clicks + 1) << "the click says effects are back";
}

TEST_F(SoundSwitchesTest, MusicOffPausesTheThemeAndOnResumesIt) {
    ASSERT_TRUE(sound().IsMusicPlaying());
    EXPECT_FALSE(settings().MusicToggle());
    EXPECT_FALSE(sound().IsMusicPlaying());
    EXPECT_EQ(fx.store().GetInt("MusicOn", 1), 0);
    EXPECT_TRUE(settings().MusicToggle());
    EXPECT_TRUE(sound().IsMusicPlaying());
}

// Music switched off in the race, the race lost, back home, music switched on: the
// home theme plays, not the race theme that was paused when the switch went off.
TEST_F(SoundSwitchesTest, MusicSwitchedBackOnAtHomePlaysTheHomeTheme) {
    ASSERT_TRUE(sound().IsMusicPlaying());
    EXPECT_FALSE(settings().MusicToggle());
    GameController::Instance->GameOver();
    fx.Step(30);
    GameController::Instance->Close();  // the result screen's way home
    EXPECT_TRUE(fx.StepUntil([] { return Controller::Instance->isHome; }, 60 * 5));
    fx.Step(30);
    EXPECT_FALSE(sound().IsMusicPlaying()) << "music is off";
    EXPECT_TRUE(settings().MusicToggle());
    fx.Step(30);
    ASSERT_TRUE(sound().IsMusicPlaying());
    ASSERT_NE(sound().musicPlayer->playingClip(), nullptr);
    // Home has two themes, and the controller's flag tells which one applies, so the expected name
    // is chosen the same way.
    const std::string home = Controller::Instance->isPlayEventThemeMusic ? "eventMenuTheme" : "theme";
    EXPECT_EQ(sound().musicPlayer->playingClip()->name(), home);
}

TEST_F(SoundSwitchesTest, PausingTurnsTheMusicDownAndLeavingPutsItBack) {
    // The volume is remembered before the pause because Resume must restore this very value. While
    // paused it is 0.1.
    const float racing = sound().musicPlayer->volume();
    // The pause menu is opened only after canBack, which may come later than the rider's isActive
    // that the constructor waits for.
    fx.StepUntil([] { return GameUI::Instance->canBack; }, 60 * 5);
    GameUI::Instance->OpenPause();
    ASSERT_TRUE(PausePanel::Instance->isOpen());
    EXPECT_FLOAT_EQ(sound().musicPlayer->volume(), 0.1f);
    PausePanel::Instance->Resume();
    EXPECT_FLOAT_EQ(sound().musicPlayer->volume(), racing);
}

}  // namespace
