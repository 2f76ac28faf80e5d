/*
 * Exercises the HUD's controls and counters in a running level: the pause button, weapon slots,
 * lap, health and coin displays, and what a tutorial highlights or gives away. The tests change
 * game state directly or tap a widget at its drawn centre, step a frame or more so the HUD can
 * follow, then check both the widgets and the drawn texts. Some displays are animated, so the
 * number of frames stepped before a check is part of the test.
 */
#include <gtest/gtest.h>

#include "HudFixture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/profile/BoosterManager.hpp"
#include "game/ui/HudPainter.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/TouchControls.hpp"

namespace {

using hud_testing::HudFixture;

}  // namespace

TEST(HudButtons, ThePauseButtonPausesTheRace) {
    HudFixture h;
    h.Start(2);
    // The button is only tried once canBack is true, with five seconds allowed for that.
    ASSERT_TRUE(h.fx.StepUntil([] { return game::GameUI::Instance->canBack; }, 60 * 5));
    h.Tap(h.Center(h.hud().pauseButton));
    EXPECT_TRUE(game::PausePanel::Instance->isOpen());
    EXPECT_EQ(h.fx.scene().time.timeScale, 0.0f);
    EXPECT_EQ(h.fx.world().hud()->screen(), game::HudPainter::Screen::Pause);
}

TEST(HudButtons, AWeaponSlotShowsItsWeaponAndTimeAndItsCloseButtonDropsIt) {
    HudFixture h;
    h.Start(2);
    game::GameUI& ui = h.hud();
    EXPECT_FALSE(ui.weaponSlotObjs[1]->activeSelf());
    ui.SetWeaponSlot(1, 10);  // a flame thrower in the rear slot
    h.fx.Step(1);
    EXPECT_TRUE(ui.weaponSlotObjs[1]->activeSelf());
    EXPECT_TRUE(h.Shows("FLAMES")) << "named while the game has no picture of it";
    struct Step {
        float left;
        float shown;  // share of the timer bar still lit
    };
    // The shares follow from a full time of 10 s: 7.5 / 10 = 0.75 and 2.5 / 10 = 0.25.
    for (const Step& s : {Step{10.0f, 1.0f}, Step{7.5f, 0.75f}, Step{2.5f, 0.25f}, Step{0.0f, 0.0f}}) {
        ui.UpdateWeaponTimer(1, s.left);
        h.fx.Step(1);
        EXPECT_NEAR(ui.weaponTimerImage[1]->fillAmount(), s.shown, 1e-4f) << s.left << " s left";
    }
    h.Tap(h.Center(ui.closeBtn[1]));
    // -1 marks an empty slot.
    EXPECT_EQ(ui.weaponSlots[1], -1);
    EXPECT_FALSE(ui.weaponSlotObjs[1]->activeSelf());
    EXPECT_FALSE(h.Shows("FLAMES"));
}

TEST(HudButtons, TheCountersSayWhereTheRaceIs) {
    HudFixture h;
    game::ArenaLevelMap& m = h.Start(4);
    EXPECT_TRUE(h.Shows("LEVEL 4"));
    EXPECT_TRUE(h.Shows("LAP: 1/3"));
    h.hud().UpdateTarget(&m, true);
    h.fx.Step(1);
    EXPECT_TRUE(h.Shows("FINISH"));
    // Just under the limit on purpose: the text drops the fraction (19.5 reads 19), and the
    // warning is on below 20 but, as the later step shows, not at exactly 20.
    h.player().currentHealth = 19.5f;
    h.fx.Step(1);
    EXPECT_TRUE(h.Shows("19/100"));
    EXPECT_TRUE(h.hud().lowHealthWarning);
    h.fx.Step(10);  // the overlay pulses in
    EXPECT_TRUE(h.hud().lowHealthImg[0]->gameObject()->activeSelf());
    h.player().currentHealth = 20.0f;
    // Long enough for the overlay to fade; the flag and the image are checked after the fade, not
    // in the frame of the healing.
    h.fx.StepSeconds(1.5);
    EXPECT_FALSE(h.hud().lowHealthWarning) << "faded out once healed";
    EXPECT_FALSE(h.hud().lowHealthImg[0]->gameObject()->activeSelf());
}

TEST(HudButtons, CoinsCountUpWithAPulseAndDropAtOnce) {
    HudFixture h;
    h.Start(2);
    game::GameUI& ui = h.hud();
    h.fx.Step(1);
    ASSERT_TRUE(h.Shows("+0"));
    ui.AddEarnedCoin(6);
    // Early enough to catch the count under way: the shown number must lie strictly between 0 and
    // 6.
    h.fx.Step(4);
    EXPECT_GT(ui.shownCoin(), 0);
    EXPECT_LT(ui.shownCoin(), 6) << "a coin at a time";
    EXPECT_NE(ui.coinIconTransform->scale(), 1.0f) << "the icon pulses";
    h.fx.StepSeconds(0.5);
    EXPECT_EQ(ui.shownCoin(), 6);
    EXPECT_TRUE(h.Shows("+6"));
    EXPECT_FLOAT_EQ(ui.coinIconTransform->scale(), 1.0f);
    // Unlike earning, dropping has no count down: the very next frame reads "+0".
    ui.DropAllCoin();
    h.fx.Step(1);
    EXPECT_EQ(game::GameController::Instance->currentEarnedCoin, 0);
    EXPECT_TRUE(h.Shows("+0"));
}

TEST(HudButtons, ATutorialLightsUpTheControlItTeaches) {
    HudFixture h;
    h.Start(2);
    game::GameUI& ui = h.hud();
    ASSERT_EQ(ui.highLightObjs.size(), 6u);
    EXPECT_FALSE(ui.touchControls->isShown()) << "no touch yet";
    ui.ShowTutorial(2);
    h.fx.Step(1);
    EXPECT_TRUE(ui.touchControls->isShown()) << "shown to learn it, whatever is used";
    // Exactly one highlight may be lit, the one whose index was given to ShowTutorial.
    for (size_t i = 0; i < ui.highLightObjs.size(); ++i)
        EXPECT_EQ(ui.highLightObjs[i]->activeSelf(), i == 2) << i;
    EXPECT_TRUE(ui.tutMask->activeSelf());
    // -1 ends the tutorial, and the touch controls hide again because no touch has been used in
    // this test.
    ui.ShowTutorial(-1);
    h.fx.Step(1);
    EXPECT_FALSE(ui.tutMask->activeSelf());
    EXPECT_FALSE(ui.touchControls->isShown());
}

TEST(HudButtons, TheTutorialsFreeShieldIsUsedFromItsButton) {
    HudFixture h;
    h.Start(2);
    game::GameUI& ui = h.hud();
    // Emptied first, so the 1 read below can only have come from ShowTutorialBooster.
    game::BoosterManager::Instance->Set(1, 0);
    ui.ShowTutorialBooster();
    h.fx.Step(1);
    EXPECT_EQ(game::BoosterManager::Instance->Get(1), 1);
    EXPECT_TRUE(ui.tutBooster->activeSelf());
    EXPECT_TRUE(h.Shows("x1"));
    h.Tap(h.Center(ui.boosterButtons[1]));
    EXPECT_FALSE(ui.tutBooster->activeSelf());
    EXPECT_EQ(game::BoosterManager::Instance->Get(1), 0);
    EXPECT_TRUE(h.player().isShielding);
}
