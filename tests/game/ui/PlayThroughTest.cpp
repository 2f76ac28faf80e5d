/*
 * Plays a first launch from the tutorial to a won level 1 and back home, once with keys and once
 * with the mouse. Ride steps the game while a drive function feeds it input, until home or the
 * result screen is up; the menus in between are worked with single presses or clicks. Input held
 * while riding has to be released before a menu is used. The progress is checked at the end
 * through PrefInfo, and in the keyboard run through home's level line as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/HudPainter.hpp"
#include "game/ui/LevelSelectPanel.hpp"
#include "support/GameFixture.hpp"

namespace {

using namespace game;
using testing_support::GameFixture;

// A first launch played through with one kind of input: the tutorial, home, the level
// list, level 1 won, and home again. Headless, the window's points are canvas points.
class PlayThrough : public testing::Test {
protected:
    PlayThrough() : fx(FirstLaunch()) {}
    // Static because it runs while the fixture member is still being built and can't rely on the
    // object. Leaving the tutorial in is what makes this a first launch.
    static GameFixture::Options FirstLaunch() {
        GameFixture::Options o;
        o.skipTutorial = false;
        return o;
    }
    engine::Input& input() { return fx.world().input(); }
    bool AtHome() const { return Controller::Instance->isHome && Home::Instance->gameObject()->activeSelf(); }
    // The activeSelf test comes first, so the painter's screen counts only while the game UI is
    // shown.
    bool ResultUp() {
        return GameUI::Instance->gameObject()->activeSelf() &&
               fx.world().hud()->screen() == HudPainter::Screen::Result;
    }
    void Key(engine::Key key) {
        input().InjectKey(key, true);
        fx.Step(1);
        input().InjectKey(key, false);
        fx.Step(1);
    }
    // The pointer is moved and a frame passes before the button goes down, so the UI already has
    // it over the target. Two more frames pass before the release.
    void Click(engine::Vector2 at) {
        input().InjectMouseMove(at.x, at.y);
        fx.Step(1);
        input().InjectMouseButton(engine::MouseButton::Left, true, at.x, at.y);
        fx.Step(2);
        input().InjectMouseButton(engine::MouseButton::Left, false, at.x, at.y);
        fx.Step(1);
    }
    static engine::Vector2 Centre(const engine::Button* b) {
        return b->rectTransform()->drawnRect().Center();
    }
    // Rides until `done`, `press` run every frame with the frame's number.
    bool Ride(const std::function<void(int)>& press, const std::function<bool()>& done) {
        // The count starts over on each call, so a drive function sees frame 1 again in the second
        // ride and presses its held input anew. Input is injected before done is asked, and the
        // ride gives up after 60 * 150 = 9000 steps, or 150 seconds.
        int frame = 0;
        return fx.StepUntil(
            [&] {
                press(++frame);
                return done();
            },
            60 * 150);
    }

    GameFixture fx;
};

TEST_F(PlayThrough, WithTheKeyboardAlone) {
    fx.Step(2);
    ASSERT_FALSE(AtHome()) << "a first launch rides the tutorial";
    // Right goes down on frame 1 and stays down for the whole ride. Up is pressed on frames 40,
    // 80, 120 and so on, and released two frames later, on 42, 82 and 122, so each press is a new
    // one.
    const auto drive = [this](int frame) {
        if (frame == 1) input().InjectKey(engine::Key::Right, true);
        if (frame % 40 == 0) input().InjectKey(engine::Key::Up, true);
        if (frame % 40 == 2) input().InjectKey(engine::Key::Up, false);
    };
    ASSERT_TRUE(Ride(drive, [this] { return AtHome(); })) << "the tutorial won leads home";
    // Right also moves the focus in menus, so it is let go before Enter is meant to hit PLAY.
    input().InjectKey(engine::Key::Right, false);
    fx.StepSeconds(1.2);
    Key(engine::Key::Enter);  // PLAY has the focus
    ASSERT_TRUE(fx.StepUntil([] { return LevelSelectPanel::Instance->isOpen(); }, 30));
    fx.StepSeconds(0.5);
    Key(engine::Key::Enter);  // level 1 has the focus
    ASSERT_TRUE(fx.StepUntil(
        [] { return GameController::Instance->currentLevel == 1 && GameUI::Instance->canBack; }, 60 * 10));
    ASSERT_TRUE(Ride(drive, [this] { return ResultUp(); }));
    input().InjectKey(engine::Key::Right, false);
    EXPECT_TRUE(GameController::Instance->isLevelWon);
    fx.Step(5);
    // The result opens with the focus on NEXT, so two presses to the right reach HOME.
    Key(engine::Key::Right);  // NEXT, RETRY, HOME
    Key(engine::Key::Right);
    Key(engine::Key::Enter);
    ASSERT_TRUE(fx.StepUntil([this] { return AtHome(); }, 60 * 3));
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), 2);
    EXPECT_EQ(Home::Instance->levelLine, "LEVEL <color=#31c4f3>2</color>/24");
}

TEST_F(PlayThrough, WithTheMouseAlone) {
    fx.Step(2);
    // The mouse held on the on-screen BOOST button, slid to JUMP and back twice a second.
    const engine::Vector2 boost{1750, 900};
    const engine::Vector2 jump{1530, 930};
    // In each 30 frames the pointer is on JUMP for 4 and on BOOST for 26. Frames 1 to 3 fall in
    // the first group, so the button goes down on JUMP; after that the held pointer slides between
    // the two without being released.
    const auto drive = [this, boost, jump](int frame) {
        const engine::Vector2 at = frame % 30 < 4 ? jump : boost;
        input().InjectMouseMove(at.x, at.y);
        if (frame == 1) input().InjectMouseButton(engine::MouseButton::Left, true, at.x, at.y);
    };
    ASSERT_TRUE(Ride(drive, [this] { return AtHome(); })) << "the tutorial won leads home";
    // Ends the long press, as the click on PLAY needs a button press of its own.
    input().InjectMouseButton(engine::MouseButton::Left, false, boost.x, boost.y);
    fx.StepSeconds(1.2);
    Click(Centre(Home::Instance->playButton));
    ASSERT_TRUE(fx.StepUntil([] { return LevelSelectPanel::Instance->isOpen(); }, 30));
    fx.StepSeconds(0.5);
    Click(Centre(LevelSelectPanel::Instance->levelButtons[0]));
    ASSERT_TRUE(fx.StepUntil(
        [] { return GameController::Instance->currentLevel == 1 && GameUI::Instance->canBack; }, 60 * 10));
    ASSERT_TRUE(Ride(drive, [this] { return ResultUp(); }));
    input().InjectMouseButton(engine::MouseButton::Left, false, boost.x, boost.y);
    EXPECT_TRUE(GameController::Instance->isLevelWon);
    fx.Step(5);
    Click({1340, 848});  // the result's HOME
    ASSERT_TRUE(fx.StepUntil([this] { return AtHome(); }, 60 * 3));
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), 2);
}

}  // namespace
