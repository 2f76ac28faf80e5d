/*
 * Drives the on-screen race buttons with injected touches, keys and pad input, then checks whether
 * they show, which input action they hold and how the bike responds. Every race runs in a fresh
 * HudFixture and is started as level 2. A tap at {960, 520} usually brings the buttons up first,
 * because their laid-out positions can only be asked for once they are shown. Held actions are
 * checked after at least one stepped frame, and a finger stays down until the test lifts it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "HudFixture.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/ui/HudPainter.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/TouchControls.hpp"

namespace {

using game::TouchControls;
using hud_testing::HudFixture;

// Plain values copied out of the bike's body, so a Pose stays usable after Ride has destroyed the
// race it came from. The speed is the x component of the velocity alone.
struct Pose {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    float angle = 0.0f;
};

Pose PoseOf(game::PlayerController& p) {
    const engine::Vector3 at = p.BodyPosition();
    return {at.x, at.y, p.GetRB()->velocity().x, p.GetRB()->rotation()};
}

// Level 2 under way with a full tank, then `control` held by a finger for `seconds`
// (none: the same race with nothing pressed).
Pose Ride(std::optional<TouchControls::Control> control, double seconds) {
    // A new race for each ride, so a held control is the one thing set differently between two
    // poses.
    HudFixture h;
    h.Start(2);
    h.player().throttleValue = h.player().maxThrottleValue;
    h.Tap({960, 520});  // the first touch brings the controls up
    // The centre is asked for after the tap, since hidden buttons are not laid out. Finger 1 is
    // never lifted, so the control stays held for the whole ride.
    if (control) h.Press(1, h.Center(h.hud().touchControls->buttons[*control]));
    h.fx.StepSeconds(seconds);
    return PoseOf(h.player());
}

}  // namespace

TEST(TouchControls, HiddenUntilTheFirstTouchAndThenShown) {
    HudFixture h;
    h.Start(2);
    TouchControls& controls = *h.hud().touchControls;
    h.fx.Step(30);
    EXPECT_FALSE(controls.isShown());
    EXPECT_FALSE(h.Shows("BOOST"));
    h.input().InjectKey(engine::Key::Right, true);  // keys need no buttons
    h.fx.Step(10);
    h.input().InjectKey(engine::Key::Right, false);
    EXPECT_FALSE(controls.isShown());
    h.Tap({960, 520});
    EXPECT_TRUE(controls.isShown());
    for (const char* label : {"BRAKE", "DUCK", "JUMP", "BOOST"}) EXPECT_TRUE(h.Shows(label)) << label;
    // The fire buttons come with a weapon in their slot.
    EXPECT_FALSE(h.Shows("FIRE"));
    // Just one slot is filled, so FIRE must appear while FIRE 2 stays hidden.
    h.hud().SetWeaponSlot(0, 0);
    h.fx.Step(1);
    EXPECT_TRUE(h.Shows("FIRE"));
    EXPECT_FALSE(h.Shows("FIRE 2"));
}

TEST(TouchControls, ATapOnTheHomeScreenBringsThemUpInTheRace) {
    HudFixture h;
    // The tap below must land on the home screen, so this waits up to 300 frames for it and ends
    // the test if it never comes.
    ASSERT_TRUE(h.fx.StepUntil([] { return game::Controller::Instance->isHome; }, 60 * 5));
    h.Tap({960, 200});  // the way a player reaches PLAY
    h.Start(2);
    EXPECT_TRUE(h.hud().touchControls->isShown());
}

TEST(TouchControls, TheFirstTouchOnAControlBringsThemUpAndHoldsIt) {
    HudFixture h;
    h.Start(2);
    // Not laid out while hidden: where the layout puts it.
    const engine::RectTransform* rt =
        engine::RectTransform::Of(h.hud().touchControls->buttons[TouchControls::Jump]->gameObject());
    // Half the size added to the anchored position gives the centre, provided that position is the
    // button's corner with the smallest x and y. A 200 by 200 button at (100, 40) would be pressed
    // at (200, 140).
    const engine::Vector2 jump = rt->anchoredPosition() + rt->sizeDelta() * 0.5f;
    h.Press(1, jump);
    h.fx.Step(2);
    EXPECT_TRUE(h.hud().touchControls->isShown());
    EXPECT_TRUE(h.input().GetAction("Jump"));
    h.Lift(1, jump);
    h.fx.Step(1);
    EXPECT_FALSE(h.input().GetAction("Jump"));
}

TEST(TouchControls, EachHoldButtonDrivesTheBikeAsItsKeyDoes) {
    // One ride with nothing held serves as the baseline for all four controls, so its length must
    // match the 0.6 seconds of the held rides.
    const Pose still = Ride(std::nullopt, 0.6);
    struct Case {
        TouchControls::Control control;
        const char* what;
        bool (*moved)(const Pose& held, const Pose& still);
    };
    // The margins keep small differences from passing. With a still speed of 8, boost must exceed
    // 8.5 and brake must fall below 7.5, and x must agree as well. Duck accepts a tilt of more
    // than 5 in either direction.
    const Case cases[] = {
        {TouchControls::Boost, "boost: faster",
         [](const Pose& h, const Pose& s) { return h.speed > s.speed + 0.5f && h.x > s.x; }},
        {TouchControls::Brake, "brake: slower",
         [](const Pose& h, const Pose& s) { return h.speed < s.speed - 0.5f && h.x < s.x; }},
        {TouchControls::Jump, "jump: in the air",
         [](const Pose& h, const Pose& s) { return h.y > s.y + 0.3f; }},
        {TouchControls::Duck, "duck: the bike tilts",
         [](const Pose& h, const Pose& s) { return std::fabs(h.angle - s.angle) > 5.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pose held = Ride(c.control, 0.6);
        EXPECT_TRUE(c.moved(held, still)) << "held x " << held.x << " y " << held.y << " speed " << held.speed
                                          << " angle " << held.angle << "; still x " << still.x << " y "
                                          << still.y << " speed " << still.speed << " angle " << still.angle;
    }
}

TEST(TouchControls, TwoFingersOnOneButtonHoldItUntilBothLift) {
    HudFixture h;
    h.Start(2);
    h.Tap({960, 520});
    const engine::Vector2 boost = h.Center(h.hud().touchControls->buttons[TouchControls::Boost]);
    h.Press(1, boost);
    h.fx.Step(1);
    // The second finger lands off the centre, so the offset has to stay inside the button.
    h.Press(2, boost + engine::Vector2{20, 20});
    h.fx.Step(1);
    // The finger that pressed first lifts first, so the hold has to survive on the later one
    // alone.
    h.Lift(1, boost);
    h.fx.Step(2);
    EXPECT_TRUE(h.input().GetAction("Throttle"));
    h.Lift(2, boost);
    h.fx.Step(2);
    EXPECT_FALSE(h.input().GetAction("Throttle"));
}

TEST(TouchControls, APadInUseHidesThemAndLetsGoOfWhatTheyHeld) {
    HudFixture h;
    h.Start(2);
    h.Tap({960, 520});
    const engine::Vector2 boost = h.Center(h.hud().touchControls->buttons[TouchControls::Boost]);
    h.Press(1, boost);
    h.fx.Step(2);
    // Without this check, the one for a released Throttle below could pass because the press had
    // never taken hold.
    ASSERT_TRUE(h.input().GetAction("Throttle"));
    h.input().InjectGamepadConnected(1, "Test Pad");
    h.input().InjectGamepadButton(1, engine::GamepadButton::DpadUp, true);
    h.fx.Step(2);
    EXPECT_FALSE(h.hud().touchControls->isShown());
    EXPECT_FALSE(h.Shows("BOOST"));
    EXPECT_FALSE(h.input().GetAction("Throttle")) << "the finger still rests where the button was";
    // Pad button and finger are both released first, which leaves the tap as the only new input
    // that can bring the buttons back.
    h.input().InjectGamepadButton(1, engine::GamepadButton::DpadUp, false);
    h.Lift(1, boost);
    h.fx.Step(2);
    // A touch again: the pad is put down, the buttons come back.
    h.Tap({960, 520});
    EXPECT_TRUE(h.hud().touchControls->isShown());
}

TEST(TouchControls, ACoveringScreenTakesThemAwayAndLetsGo) {
    HudFixture h;
    h.Start(2);
    h.Tap({960, 520});
    const engine::Vector2 jump = h.Center(h.hud().touchControls->buttons[TouchControls::Jump]);
    h.Press(1, jump);
    h.fx.Step(2);
    ASSERT_TRUE(h.input().GetAction("Jump"));
    // Finger 1 stays down through this wait and through the pause, so Jump can only be released by
    // the covering screen.
    ASSERT_TRUE(h.fx.StepUntil([] { return game::GameUI::Instance->canBack; }, 60 * 5));
    h.hud().OpenPause();
    h.fx.Step(2);
    EXPECT_FALSE(h.hud().touchControls->isShown());
    EXPECT_FALSE(h.input().GetAction("Jump"));
    game::PausePanel::Instance->Resume();
    // The buttons have 0.3 seconds to return after Resume, and they must do so without a new tap.
    h.fx.StepSeconds(0.3);
    EXPECT_TRUE(h.hud().touchControls->isShown());
}
