#include <gtest/gtest.h>

#include "UITestScene.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UITween.hpp"

namespace engine::testing {
namespace {

using Routing = UITestScene;

// A home screen with two buttons and, over it, a pop-up with one: the pop-up's scope is
// the topmost, so it alone hears keys, pads and presses while it is open.
class TwoPanels : public UITestScene {
protected:
    TwoPanels() {
        canvas = MakeCanvas();
        home = factory.MakeRect(canvas->gameObject(), "Home");
        factory.MakeScope(home->gameObject());
        play = MakeButton(home->gameObject(), "Play", {100, 800}, {300, 100}, &playClicks);
        shop = MakeButton(home->gameObject(), "Shop", {500, 800}, {300, 100}, &shopClicks);
        popup = factory.MakePanel(canvas->gameObject(), "Popup");
        popup->rectTransform()->Place({700, 300}, {520, 400});
        factory.MakeScope(popup->gameObject());
        ok = MakeButton(popup->gameObject(), "Ok", {110, 250}, {300, 100}, &okClicks);
        popup->gameObject()->SetActive(false);
    }

    Canvas* canvas = nullptr;
    RectTransform* home = nullptr;
    Image* popup = nullptr;
    Button* play = nullptr;
    Button* shop = nullptr;
    Button* ok = nullptr;
    int playClicks = 0;
    int shopClicks = 0;
    int okClicks = 0;
};

TEST_F(TwoPanels, OnlyTheTopmostOpenScopeTakesKeysAndPresses) {
    Frame();
    EXPECT_EQ(ui->router().focused(), play) << "the first widget of the only scope has the focus";
    PressKey(engine::Key::Right);
    EXPECT_EQ(ui->router().focused(), shop);

    popup->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(ui->router().focused(), ok) << "the pop-up on top takes the focus";
    EXPECT_TRUE(ok->isFocused());
    EXPECT_FALSE(shop->isFocused()) << "focus is single";
    PressKey(engine::Key::Left);
    EXPECT_EQ(ui->router().focused(), ok) << "navigation stays inside the pop-up";
    PressKey(engine::Key::Enter);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(shopClicks, 0);

    // A press on the home screen's button, outside the pop-up, is taken by the modal pop-up.
    Tap({150, 850});
    EXPECT_EQ(playClicks, 0);
    Tap(ok->rectTransform()->drawnRect().Center());
    EXPECT_EQ(okClicks, 2);

    // Closing the pop-up gives the focus back to the button that had it.
    popup->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(ui->router().focused(), shop);
    Tap({150, 850});
    EXPECT_EQ(playClicks, 1);
}

TEST_F(TwoPanels, APopUpThatIsNotModalLetsMissedPressesThrough) {
    popup->GetComponent<FocusScope>()->isModal = false;
    popup->gameObject()->SetActive(true);
    Frame();
    Tap({150, 850});
    EXPECT_EQ(playClicks, 1) << "missed the pop-up's widgets, so the home screen got it";
    Tap(ok->rectTransform()->drawnRect().Center());
    EXPECT_EQ(okClicks, 1);
}

TEST_F(TwoPanels, AClosingPanelTakesNoInputAndNeitherDoesItsTween) {
    popup->gameObject()->SetActive(true);
    UITween* tween = factory.AddTween(popup->gameObject());
    Frame();
    tween->PlayClose([this] { popup->gameObject()->SetActive(false); });
    Frame();
    EXPECT_NE(ui->router().focused(), ok) << "the scope below takes over as soon as the close begins";
    PressKey(engine::Key::Enter);
    EXPECT_EQ(okClicks, 0);
}

TEST_F(Routing, ClickNeedsThePressAndTheReleaseOnTheSameButton) {
    Canvas* canvas = MakeCanvas();
    int a = 0, b = 0;
    Button* left = MakeButton(canvas->gameObject(), "A", {100, 100}, {200, 100}, &a);
    MakeButton(canvas->gameObject(), "B", {400, 100}, {200, 100}, &b);
    Frame();
    Press(1, {200, 150});
    Frame();
    EXPECT_TRUE(left->isPressed());
    MoveTo(1, {500, 150});
    Frame();
    Lift(1, {500, 150});
    Frame();
    EXPECT_EQ(a, 0) << "released elsewhere";
    EXPECT_EQ(b, 0) << "never pressed";
    EXPECT_FALSE(left->isPressed());
    Tap({200, 150});
    EXPECT_EQ(a, 1);
}

TEST_F(Routing, DirectionsPickTheNearestWidgetThatWay) {
    // Three rows of three; the middle of the bottom row is disabled.
    Canvas* canvas = MakeCanvas();
    Button* grid[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid[r][c] =
                MakeButton(canvas->gameObject(), "B" + std::to_string(r) + std::to_string(c),
                           {300.0f + 400.0f * static_cast<float>(c), 200.0f + 250.0f * static_cast<float>(r)},
                           {300, 120}, nullptr);
        }
    }
    grid[2][1]->SetInteractable(false);
    // A wide button under the grid, nearer to the right column's centre than the left one's.
    Button* wide = MakeButton(canvas->gameObject(), "Wide", {900, 950}, {600, 100}, nullptr);
    Frame();
    ASSERT_EQ(ui->router().focused(), grid[0][0]);

    struct Step {
        engine::Key key;
        Button* want;
    };
    const Step steps[] = {
        {engine::Key::Right, grid[0][1]},
        {engine::Key::Down, grid[1][1]},
        {engine::Key::Down, wide},  // the disabled one is skipped for what lies straight below
        {engine::Key::Up, grid[2][2]},
        {engine::Key::Left, grid[2][0]},  // along the row, past the disabled middle
        {engine::Key::Left, grid[2][0]},  // the edge
        {engine::Key::Up, grid[1][0]},
        {engine::Key::Right, grid[1][1]},
        {engine::Key::Right, grid[1][2]},
        {engine::Key::Down, grid[2][2]},
    };
    for (const Step& s : steps) {
        PressKey(s.key);
        EXPECT_EQ(ui->router().focused(), s.want) << "after " << KeyName(s.key);
    }

    // A held direction repeats after a delay, then steadily.
    ui->router().SetFocus(grid[0][0]);
    input->InjectKey(engine::Key::Right, true);
    Frame();
    EXPECT_EQ(ui->router().focused(), grid[0][1]);
    Frames(20);  // a third of a second: not yet
    EXPECT_EQ(ui->router().focused(), grid[0][1]);
    Frames(10);
    EXPECT_EQ(ui->router().focused(), grid[0][2]);
    input->InjectKey(engine::Key::Right, false);
    Frame();
}

TEST_F(Routing, ExplicitLinksOverrideTheGeometry) {
    Canvas* canvas = MakeCanvas();
    Button* a = MakeButton(canvas->gameObject(), "A", {100, 100}, {200, 100}, nullptr);
    Button* b = MakeButton(canvas->gameObject(), "B", {400, 100}, {200, 100}, nullptr);
    Button* c = MakeButton(canvas->gameObject(), "C", {100, 400}, {200, 100}, nullptr);
    a->navigation = Selectable::Navigation::Explicit;
    a->navRight = c;
    Frame();
    PressKey(engine::Key::Right);
    EXPECT_EQ(ui->router().focused(), c);
    PressKey(engine::Key::Up);
    EXPECT_EQ(ui->router().focused(), a);
    PressKey(engine::Key::Down);
    EXPECT_EQ(ui->router().focused(), a) << "no link down";
    (void)b;
}

TEST_F(Routing, ThePadAndTheMouseMoveTheSameSingleFocus) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* a = MakeButton(canvas->gameObject(), "A", {100, 100}, {200, 100}, nullptr);
    Button* b = MakeButton(canvas->gameObject(), "B", {400, 100}, {200, 100}, &clicks);
    input->InjectGamepadConnected(0, "pad");
    Frame();
    ASSERT_EQ(ui->router().focused(), a);
    input->InjectGamepadButton(0, GamepadButton::DpadRight, true);
    Frame();
    input->InjectGamepadButton(0, GamepadButton::DpadRight, false);
    Frame();
    EXPECT_EQ(ui->router().focused(), b);
    input->InjectGamepadButton(0, GamepadButton::A, true);
    Frame();
    EXPECT_EQ(clicks, 1) << "the pad's A confirms";
    EXPECT_TRUE(b->isPressed()) << "and looks pressed while held";
    input->InjectGamepadButton(0, GamepadButton::A, false);
    Frame();
    EXPECT_FALSE(b->isPressed());

    // The stick pushed left steps once, not once a frame.
    input->InjectAxis(0, GamepadAxis::LeftX, -0.9f);
    Frames(3);
    EXPECT_EQ(ui->router().focused(), a);
    input->InjectAxis(0, GamepadAxis::LeftX, 0.0f);
    Frame();

    HoverMouse({450, 150});
    Frame();
    HoverMouse({460, 150});
    Frame();
    EXPECT_EQ(ui->router().focused(), b) << "the mouse moving over a button focuses it";
    EXPECT_FALSE(a->isFocused());
}

// Touch controls: each finger is its own press, and a thumb may slide from one control to
// the next.
TEST_F(Routing, HoldButtonsFollowEachFingerOnItsOwn) {
    Canvas* canvas = MakeCanvas();
    Button* boost = factory.MakeHoldButton(canvas->gameObject(), "Boost", "BOOST", 100);
    boost->rectTransform()->PlaceAt({0, 0}, {1500, 800}, {200, 200});
    Button* brake = factory.MakeHoldButton(canvas->gameObject(), "Brake", "BRAKE", 100);
    brake->rectTransform()->PlaceAt({0, 0}, {1200, 800}, {200, 200});
    int presses = 0, releases = 0;
    // The control drives an action the rider reads; it must count in the frame it is touched.
    boost->onPress = [&](int) {
        ++presses;
        input->actions().SetVirtual("touch.throttle", true);
    };
    boost->onRelease = [&](int) {
        ++releases;
        if (!boost->isHeld()) input->actions().SetVirtual("touch.throttle", false);
    };
    Frame();

    const Vector2 onBoost{1600, 900};
    const Vector2 onBrake{1300, 900};
    Press(1, onBoost);
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(input->GetAction("Throttle")) << "held in the very frame the finger landed";
    EXPECT_TRUE(boost->isHeld());
    Press(2, onBoost + Vector2{30, 30});
    Frame();
    EXPECT_EQ(boost->holdCount(), 2);
    EXPECT_EQ(presses, 2);
    Lift(1, onBoost);
    Frame();
    EXPECT_TRUE(boost->isHeld()) << "the second finger still holds it";
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(input->GetAction("Throttle"));

    // The second finger slides onto the brake.
    MoveTo(2, onBrake);
    Frame();
    EXPECT_FALSE(boost->isHeld());
    EXPECT_TRUE(brake->isHeld());
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(input->GetAction("Throttle"));

    // A finger landing beside the controls and sliding onto one holds it too.
    Press(3, {1000, 900});
    Frame();
    MoveTo(3, onBoost);
    Frame();
    EXPECT_TRUE(boost->isHeld());
    EXPECT_FALSE(boost->isFocused()) << "touch controls never take the focus";

    // Hiding the controls lets go of everything they held.
    canvas->gameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(boost->isHeld());
    EXPECT_FALSE(brake->isHeld());
    EXPECT_EQ(presses, releases);
    EXPECT_FALSE(input->GetAction("Throttle"));
}

TEST_F(Routing, TogglesAndSlidersWorkFromEveryDevice) {
    Canvas* canvas = MakeCanvas();
    bool sound = true;
    float volume = 0.5f;
    Toggle* toggle =
        factory.MakeToggle(canvas->gameObject(), "Sound", "SOUND", true, [&](bool on) { sound = on; });
    toggle->transform()->parent()->gameObject()->GetComponent<RectTransform>()->PlaceAt({0.5f, 0}, {0, 200},
                                                                                        {520, 80});
    Slider* slider =
        factory.MakeSlider(canvas->gameObject(), "Volume", 0, 1, 0.5f, [&](float v) { volume = v; });
    slider->rectTransform()->PlaceAt({0.5f, 0}, {0, 400}, {500, 60});
    Frame();
    ASSERT_EQ(ui->router().focused(), toggle);

    PressKey(engine::Key::Enter);
    EXPECT_FALSE(sound);
    Tap(toggle->rectTransform()->drawnRect().Center());
    EXPECT_TRUE(sound);

    PressKey(engine::Key::Down);
    ASSERT_EQ(ui->router().focused(), slider);
    PressKey(engine::Key::Right);
    EXPECT_NEAR(volume, 0.6f, 1e-4f) << "left and right step the value";
    EXPECT_EQ(ui->router().focused(), slider) << "and keep the focus";
    PressKey(engine::Key::Up);
    EXPECT_EQ(ui->router().focused(), toggle) << "up and down still navigate";

    // Dragging along the track sets the value where the finger is.
    const RectF track = slider->rectTransform()->drawnRect();
    Press(1, {track.x + track.w * 0.2f, track.y + 30});
    Frame();
    EXPECT_NEAR(volume, 0.2f, 0.01f);
    MoveTo(1, {track.x + track.w * 0.9f, track.y + 30});
    Frame();
    EXPECT_NEAR(volume, 0.9f, 0.01f);
    Lift(1, {track.x + track.w * 0.9f, track.y + 30});
    Frame();
    EXPECT_NEAR(slider->fill->fillAmount(), 0.9f, 0.01f);
}

}  // namespace
}  // namespace engine::testing
