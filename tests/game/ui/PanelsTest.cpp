/*
 * Drives the menus, pop-ups, settings and key bindings through a running game built by
 * GameFixture. A test first brings the game to home or into a race, then acts through injected
 * keys, pad buttons or touches, or by calling a panel directly, and steps frames before reading
 * the result. The panels are reached through their Instance pointers, and what must outlast a
 * panel is read from the fixture's settings store. Tests about profiles fill that store through
 * the fixture's options before the game starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/MasterControl.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/ControlsPanel.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/LevelSelectPanel.hpp"
#include "game/ui/PanelManager.hpp"
#include "game/ui/PanelOpener.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/QuitPanel.hpp"
#include "game/ui/RatePanel.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/UIChangeName.hpp"
#include "support/GameFixture.hpp"

namespace {

using namespace game;
using testing_support::GameFixture;

// The press and the release are each followed by a step, so the game sees the key down in one
// frame and up in the next. Injecting both before a single step would leave no frame with the key
// held.
void Tap(GameFixture& fx, engine::Key key) {
    engine::Input& in = fx.world().input();
    in.InjectKey(key, true);
    fx.Step(1);
    in.InjectKey(key, false);
    fx.Step(1);
}

// Uses pad 1, the same number the tests pass to InjectGamepadConnected, with a frame for the press
// and a frame for the release as in Tap.
void PadTap(GameFixture& fx, engine::GamepadButton button) {
    engine::Input& in = fx.world().input();
    in.InjectGamepadButton(1, button, true);
    fx.Step(1);
    in.InjectGamepadButton(1, button, false);
    fx.Step(1);
}

// Both conditions matter: isHome is the controller's state, while activeSelf tells that the home
// screen is up. The wait gives up after 60 * 5 = 300 steps and returns false, so callers assert on
// the result.
bool AtHome(GameFixture& fx) {
    return fx.StepUntil(
        [] { return Controller::Instance->isHome && Home::Instance->gameObject()->activeSelf(); }, 60 * 5);
}

// A race under way past its countdown, as the player reaches it from home.
void Race(GameFixture& fx, int level) {
    // A failed ASSERT returns from this helper alone, which is why it returns void; the calling
    // test goes on with its next line.
    ASSERT_TRUE(AtHome(fx));
    // Levels count from 1 here and from 0 in PlayChallenge, so Race(fx, 5) passes 4. The wait for
    // canBack matters to callers that open the pause menu next.
    Controller::Instance->PlayChallenge(level - 1);
    ASSERT_TRUE(fx.StepUntil([] { return GameUI::Instance->canBack; }, 60 * 10));
}

TEST(AppFlow, FirstLaunchRidesTheTutorialAndLaterLaunchesOpenHome) {
    GameFixture::Options first;
    first.skipTutorial = false;
    GameFixture fx(first);
    fx.Step(3);
    EXPECT_FALSE(Controller::Instance->isHome);
    EXPECT_FALSE(Home::Instance->gameObject()->activeSelf()) << "no home screen first";
    EXPECT_EQ(GameController::Instance->currentLevel, 0);

    GameFixture later;  // "Tutorial" is 1
    ASSERT_TRUE(AtHome(later));
    EXPECT_EQ(Home::Instance->levelLine, "LEVEL <color=#31c4f3>1</color>/24");
    EXPECT_EQ(Home::Instance->starLine, "<color=#ecc507>0</color>/72");
}

TEST(AppFlow, TheHomeBackKeyAsksBeforeQuittingAndQuitEndsTheGame) {
    GameFixture fx;
    ASSERT_TRUE(AtHome(fx));
    fx.Step(70);
    Tap(fx, engine::Key::Escape);
    ASSERT_TRUE(QuitPanel::Instance->isOpen());
    EXPECT_NE(QuitPanel::Instance->message.find("minutes</color>"), std::string::npos);
    EXPECT_TRUE(Home::Instance->isQuitActive);
    fx.StepSeconds(1.1);
    Tap(fx, engine::Key::Escape);  // closes the question, and nothing more
    fx.StepSeconds(0.6);
    EXPECT_FALSE(QuitPanel::Instance->isOpen());
    EXPECT_FALSE(Home::Instance->isQuitActive);
    EXPECT_FALSE(fx.world().input().quitRequested());
    // Opens the question again and answers it by a direct call. The step after it gives the game a
    // frame to pass the request on to the input, where quitRequested is read.
    QuitPanel::Instance->SetUp();
    QuitPanel::Instance->Quit();
    fx.Step(1);
    EXPECT_TRUE(fx.world().input().quitRequested());
}

// Every pop-up comes up over home (or over a race) and goes with the back key and with
// the pad's Back.
TEST(Panels, EveryPanelClosesWithEscapeAndWithThePadsBack) {
    // Each pairing of a panel name and an input kind gets a fixture of its own, so a panel left
    // open or paused time can't carry over into the next one. The trace names the pair, since the
    // assertions are the same for all of them.
    for (const bool isPad : {false, true}) {
        for (const std::string& name : PanelOpener::Names()) {
            if (name == "Home" || name == "LoadingPanel") continue;  // a screen; a panel that goes by itself
            SCOPED_TRACE(name + (isPad ? " by the pad" : " by Escape"));
            GameFixture fx;
            fx.world().input().InjectGamepadConnected(1, "pad");
            // Panels that belong to a race are opened in level 1, the others over home. A panel
            // added to the opener's names is picked up by this loop and needs the right answer
            // from NeedsRace.
            if (PanelOpener::NeedsRace(name)) {
                Race(fx, 1);
            } else {
                ASSERT_TRUE(AtHome(fx));
            }
            // The opener and the manager must know the panel by the same name, as Open and Find
            // are given the same string.
            ASSERT_TRUE(PanelOpener::Open(name));
            fx.Step(2);
            Panel* panel = PanelManager::Instance->Find(name);
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(panel->isOpen());
            // The panel gets 1.1 seconds on screen before the back key is sent, and half a second
            // afterwards to close.
            fx.StepSeconds(1.1);
            if (isPad) {
                PadTap(fx, engine::GamepadButton::Back);
            } else {
                Tap(fx, engine::Key::Escape);
            }
            fx.StepSeconds(0.5);
            EXPECT_FALSE(panel->isOpen());
        }
    }
}

// Walks race, pause, settings, pause, race with the back key, checking at each stop that one press
// takes back one level. timeScale stays 0 until the pause menu itself closes, so the panels have
// to open and close while game time stands still.
TEST(Panels, EscapeWithAPanelOpenInARaceClosesOnlyThatPanel) {
    GameFixture fx;
    Race(fx, 1);
    Tap(fx, engine::Key::Escape);  // the race's back key pauses
    ASSERT_TRUE(PausePanel::Instance->isOpen());
    EXPECT_EQ(fx.scene().time.timeScale, 0.0f);
    fx.StepSeconds(1.1);
    PausePanel::Instance->Setting();
    fx.StepSeconds(0.5);
    ASSERT_TRUE(SettingPanel::Instance->isOpen());
    EXPECT_FALSE(PausePanel::Instance->isOpen());
    fx.StepSeconds(1.1);

    Tap(fx, engine::Key::Escape);  // settings close, back to the pause menu
    fx.StepSeconds(0.5);
    EXPECT_FALSE(SettingPanel::Instance->isOpen());
    EXPECT_TRUE(PausePanel::Instance->isOpen());
    EXPECT_EQ(fx.scene().time.timeScale, 0.0f) << "still paused";
    EXPECT_FALSE(Controller::Instance->isHome);

    fx.StepSeconds(1.1);
    Tap(fx, engine::Key::Escape);  // the pause menu closes and the race goes on
    fx.StepSeconds(0.5);
    EXPECT_FALSE(PausePanel::Instance->isOpen());
    EXPECT_EQ(fx.scene().time.timeScale, 1.0f);
    EXPECT_TRUE(PlayerController::Instance->isActive);
    EXPECT_FALSE(Controller::Instance->isHome);
}

// The typed tag must survive as plain characters. The visible text has to equal the input exactly,
// and no parsed run may carry a sprite index, with -1 standing for none.
TEST(Panels, APlayerNameWithTagsIsShownAsTyped) {
    GameFixture fx;
    ASSERT_TRUE(AtHome(fx));
    Home::Instance->OpenNamePanel();
    const std::string typed = "<sprite=0>Bob";  // a coin icon, were it read as markup
    UIChangeName::Instance->inputField->SetText(typed);
    UIChangeName::Instance->OnOkBtClk();
    fx.StepSeconds(0.5);
    const engine::Label& shown = *Home::Instance->playerName;
    EXPECT_EQ(engine::RichText::VisibleText(shown.text()), typed);
    for (const engine::RichText::Run& run : engine::RichText::Parse(shown.text()))
        EXPECT_EQ(run.sprite, -1) << "no coin icon";
}

TEST(Controls, ARemappedKeyWorksAndComesBackOnTheNextStart) {
    // Declared outside the inner block because it carries the stored strings from the first
    // fixture, destroyed at the block's end, to the second one, which plays the part of the next
    // start.
    std::vector<std::pair<std::string, std::string>> saved;
    {
        GameFixture fx;
        ASSERT_TRUE(AtHome(fx));
        ControlsPanel::Instance->SetUp();
        fx.StepSeconds(0.5);
        // The second argument picks the device, false for the keyboard and true for the pad, as in
        // Describe. The step that follows lets the wait begin before J is pressed.
        ControlsPanel::Instance->StartCapture("Jump", false);
        fx.Step(1);
        Tap(fx, engine::Key::J);
        EXPECT_FALSE(ControlsPanel::Instance->isCapturing());
        EXPECT_EQ(ControlsPanel::Instance->Describe("Jump", false), "J");
        EXPECT_NE(ControlsPanel::Instance->Describe("Jump", true), "-") << "the pad keeps its button";
        // Taking Duck's key shows on both rows.
        ControlsPanel::Instance->Assign("Jump", "Key:S");
        EXPECT_EQ(ControlsPanel::Instance->ConflictsOf("Jump"), std::vector<std::string>{"Duck"});
        EXPECT_EQ(ControlsPanel::Instance->ConflictsOf("Duck"), std::vector<std::string>{"Jump"});
        // Puts J back before the store is copied, so the next start is given J and not the S that
        // clashed with Duck.
        ControlsPanel::Instance->Assign("Jump", "Key:J");
        EXPECT_TRUE(ControlsPanel::Instance->ConflictsOf("Jump").empty());
        // Copies the entries that hold strings and leaves out values of other types. Bindings are
        // stored as text, such as the one read under Binding.FirePrimary in a later test, so they
        // come along.
        for (const auto& [key, value] : fx.store().Entries()) {
            if (const std::string* text = std::get_if<std::string>(&value)) saved.emplace_back(key, *text);
        }
    }
    GameFixture::Options again;
    // Holds saved by reference, which is fine as saved outlives both this options object and the
    // fixture built from it.
    again.prepareProfile = [&saved](engine::SettingsStore& s) {
        for (const auto& [key, text] : saved) s.SetString(key, text);
    };
    GameFixture fx(again);
    engine::Input& input = fx.world().input();
    input.InjectKey(engine::Key::J, true);
    fx.Step(1);
    EXPECT_TRUE(input.GetAction("Jump"));
    // J has to be let go before Up is pressed. Were it still held, Jump would stay on because of J
    // and the check on the old key would prove nothing.
    input.InjectKey(engine::Key::J, false);
    input.InjectKey(engine::Key::Up, true);
    fx.Step(1);
    EXPECT_FALSE(input.GetAction("Jump")) << "the old key is gone";
}

// Closes settings with a direct Close instead of the back key and expects the same return to the
// pause menu. Levels 4 and 5 lie on either side of a chapter's end, so the two level lines check
// that the chapter number changes at the right level.
TEST(Settings, ClosingSettingsOpenedFromPauseReturnsToThePausedRace) {
    GameFixture fx;
    Race(fx, 5);
    GameUI::Instance->OpenPause();
    EXPECT_EQ(PausePanel::Instance->levelLine, "Chapter 2-Level 5");
    PausePanel::Instance->Setting();
    fx.Step(2);
    SettingPanel::Instance->Close();
    fx.StepSeconds(0.5);
    EXPECT_TRUE(PausePanel::Instance->isOpen());
    EXPECT_EQ(fx.scene().time.timeScale, 0.0f);
    EXPECT_EQ(PausePanel::LevelLine(4), "Chapter 1-Level 4");
}

// Z is tapped twice, and fireHeld[0] is read after each release. With mode 0 both reads are false,
// since letting go stops the fire. With mode 1 the first tap leaves it on and the second turns it
// off.
TEST(Settings, FireTogglesWithAPressWhenThePlayerChoseSo) {
    struct Case {
        const char* what;
        int fireMode;
        bool heldAfterRelease;
        bool heldAfterSecondPress;
    };
    const Case cases[] = {
        {"hold to fire", 0, false, false},
        {"toggle", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture::Options o;
        // The mode is written into the profile before the game starts, so the race begins with the
        // choice already made.
        o.prepareProfile = [&c](engine::SettingsStore& s) { s.SetInt(SettingPanel::kFireMode, c.fireMode); };
        GameFixture fx(o);
        Race(fx, 1);
        Tap(fx, engine::Key::Z);
        EXPECT_EQ(PlayerController::Instance->fireHeld[0], c.heldAfterRelease);
        Tap(fx, engine::Key::Z);
        EXPECT_EQ(PlayerController::Instance->fireHeld[0], c.heldAfterSecondPress);
    }
}

// The chosen speed has to be what a race starts with and what Resume restores, instead of a fixed
// 1. Here 0.73 is rounded to 0.7, and timeScale goes 0.7, 0 on pause, then 0.7 again.
TEST(Settings, ASlowerGameRunsTheRaceAndComesBackFromPauseAtThatSpeed) {
    GameFixture fx;
    ASSERT_TRUE(AtHome(fx));
    SettingPanel::Instance->SetGameSpeed(0.73f);  // the slider's steps are tenths
    EXPECT_FLOAT_EQ(SettingPanel::GameSpeed(), 0.7f);
    Controller::Instance->PlayChallenge(0);
    // Allows 15 seconds where Race allows 10: at speed 0.7 a stretch of game time takes 1 / 0.7,
    // about 1.43 times as long, so 10 seconds become about 14.3.
    ASSERT_TRUE(fx.StepUntil([] { return GameUI::Instance->canBack; }, 60 * 15));
    EXPECT_FLOAT_EQ(fx.scene().time.timeScale, 0.7f);
    GameUI::Instance->OpenPause();
    EXPECT_EQ(fx.scene().time.timeScale, 0.0f);
    PausePanel::Instance->Resume();
    EXPECT_FLOAT_EQ(fx.scene().time.timeScale, 0.7f);
    // Slowing down must leave the length of a fixed step alone. Scaling it as well would change
    // how the physics behaves, not just its pace.
    EXPECT_FLOAT_EQ(fx.scene().time.fixedDeltaTime, GameController::kNormalFixedStep)
        << "the same steps, fewer";
}

TEST(Panels, ThePadWorksTheHomeScreenAndItsPopUps) {
    GameFixture fx;
    ASSERT_TRUE(AtHome(fx));
    fx.world().input().InjectGamepadConnected(1, "pad");
    fx.Step(2);
    PadTap(fx, engine::GamepadButton::DpadDown);  // PLAY to SETTINGS
    PadTap(fx, engine::GamepadButton::A);
    fx.Step(2);
    ASSERT_TRUE(SettingPanel::Instance->isOpen());
    // A missing entry counts as on, both here and in the check below, so the comparison works
    // whether or not the profile has stored the switch yet. The test asks for a change, not for a
    // certain value.
    const bool soundWas = fx.store().GetInt("SoundOn", 1) == 1;
    PadTap(fx, engine::GamepadButton::A);  // the first switch, SOUND, has the focus
    EXPECT_NE(fx.store().GetInt("SoundOn", 1) == 1, soundWas);
    fx.StepSeconds(1.1);
    PadTap(fx, engine::GamepadButton::Back);
    fx.StepSeconds(0.5);
    EXPECT_FALSE(SettingPanel::Instance->isOpen());
    EXPECT_TRUE(Home::Instance->gameObject()->activeSelf());
}

// Opens the level list and closes it by touch. The last check makes sure that the tap on BACK
// isn't also taken by home as its own back key, which would bring up the question about quitting.
TEST(Panels, AFingerOpensAndClosesAPopUp) {
    GameFixture fx;
    ASSERT_TRUE(AtHome(fx));
    // Aims at the middle of the button as drawn, so the tap follows the layout. The same pointer
    // number, 7, is used for down and up, which makes the two one touch, with frames in between
    // for the press to register.
    const auto tap = [&fx](const engine::Selectable* s) {
        const engine::Vector2 at = s->rectTransform()->drawnRect().Center();
        engine::Input& in = fx.world().input();
        in.InjectPointer(7, at.x, at.y, engine::PointerPhase::Down);
        fx.Step(2);
        in.InjectPointer(7, at.x, at.y, engine::PointerPhase::Up);
        fx.Step(2);
    };
    tap(Home::Instance->playButton);
    ASSERT_TRUE(LevelSelectPanel::Instance->isOpen());
    fx.StepSeconds(0.5);
    // The list's BACK button closes it and leaves home as it was.
    engine::GameObject* back = LevelSelectPanel::Instance->gameObject()->FindChild("Card/Button0");
    ASSERT_NE(back, nullptr);
    tap(back->GetComponent<engine::Button>());
    fx.StepSeconds(0.5);
    EXPECT_FALSE(LevelSelectPanel::Instance->isOpen());
    EXPECT_TRUE(Home::Instance->gameObject()->activeSelf());
    EXPECT_FALSE(Home::Instance->isQuitActive);
}

// Star buttons count from 0 and currentStar from 1: pressing button 3 gives 4 stars and the
// feedback form, button 4 gives 5 stars and the store. With -1 currentStar is 0 and the rate
// button stays disabled.
TEST(Panels, TheRatingPromptSendsFiveStarsToTheStoreAndAskWhyOtherwise) {
    struct Case {
        int star;  // the star button pressed, 0..4; -1 none
        bool isFeedbackShown;
        bool isStoreOpened;
    };
    const Case cases[] = {{-1, true, false}, {0, true, false}, {3, true, false}, {4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        GameFixture fx;
        ASSERT_TRUE(AtHome(fx));
        RatePanel& rate = *RatePanel::Instance;
        rate.SetUp();
        EXPECT_FALSE(rate.rateBtn->interactable()) << "no star, no rating";
        rate.SetStar(c.star);
        EXPECT_EQ(rate.currentStar, c.star + 1);
        EXPECT_EQ(rate.rateBtn->interactable(), c.star != -1);
        // Called directly, so the case without a star gets here too although its button is
        // disabled; it ends in the feedback form. The Rate entry becomes 1 in all four cases.
        rate.RateNow();
        EXPECT_EQ(fx.store().GetInt("Rate", 0), 1);
        EXPECT_EQ(rate.isFeedbackShown(), c.isFeedbackShown);
        EXPECT_EQ(!MasterControl::Instance->openedUrls.empty(), c.isStoreOpened);
        if (!c.isFeedbackShown) continue;
        // Ticks the first and third options. Submitting must send an event for each of these two
        // and none for Difficulty, which was left unticked.
        rate.feedbackOptions[0]->SetIsOn(true);
        rate.feedbackOptions[2]->SetIsOn(true);
        rate.SubmitFeedback();
        EXPECT_TRUE(fx.HasEvent("FEEDBACK_Controls"));
        EXPECT_TRUE(fx.HasEvent("FEEDBACK_Graphics"));
        EXPECT_FALSE(fx.HasEvent("FEEDBACK_Difficulty"));
    }
}

TEST(Controls, APadButtonIsChosenFromThePadAndTheBackKeyCancelsTheWait) {
    GameFixture fx;
    ASSERT_TRUE(AtHome(fx));
    fx.world().input().InjectGamepadConnected(1, "pad");
    ControlsPanel& controls = *ControlsPanel::Instance;
    controls.SetUp();
    fx.StepSeconds(1.1);
    controls.StartCapture("FirePrimary", true);
    fx.Step(1);
    PadTap(fx, engine::GamepadButton::Y);
    EXPECT_EQ(controls.Describe("FirePrimary", true), "Y");
    EXPECT_EQ(controls.Describe("FirePrimary", false), "Z") << "the keys stay";
    EXPECT_EQ(controls.ConflictsOf("FirePrimary"), std::vector<std::string>{"Retry"});
    // A capture for the pad replaces the pad's part of the binding alone. The keyboard and touch
    // parts stay in the stored text, so a rebind on one device doesn't take away the others.
    EXPECT_EQ(fx.store().GetString("Binding.FirePrimary", ""), "Pad:Y,Key:Z,Virtual:touch.fire1");

    controls.StartCapture("Jump", false);
    fx.Step(1);
    // Escape is the cancel key while a capture waits, so it must neither become Jump's key nor
    // reach the panel as its back key.
    Tap(fx, engine::Key::Escape);  // stops the wait, the list stays up
    fx.Step(2);
    EXPECT_FALSE(controls.isCapturing());
    EXPECT_TRUE(controls.isOpen());
    EXPECT_EQ(controls.Describe("Jump", false), "Up, W, Space");
    controls.ResetToDefaults();
    // Resetting removes the stored entry instead of writing the defaults into it. The clash with
    // Retry goes away with it.
    EXPECT_FALSE(fx.store().HasKey("Binding.FirePrimary"));
    EXPECT_TRUE(controls.ConflictsOf("FirePrimary").empty());
}

}  // namespace
