/*
 * Checks when a canvas lays out and rebuilds, and in which order canvases and siblings reach the
 * renderer. A shared fixture builds one screen with a nested canvas and draws it, so tests start
 * from a clean state and compare counters with a baseline they take themselves. A change marks its
 * canvas and the UI system dirty, and drawing a frame clears both. Draw order is read from the
 * null renderer's recorded texts, first drawn first.
 */
#include <gtest/gtest.h>

#include "UITestScene.hpp"
#include "engine/ui/UITween.hpp"

namespace engine::testing {
namespace {

// A home screen as the game draws it: a background, a title, a few buttons, a coin
// counter on a canvas of its own.
class HomeScreen : public UITestScene {
protected:
    HomeScreen() {
        canvas = MakeCanvas("Home");
        factory.MakeImage(canvas->gameObject(), "Backdrop", factory.theme().panelOpaque);
        title = factory.MakeLabel(canvas->gameObject(), "Title", "GEARSTORM", 170, factory.theme().accent);
        title->rectTransform()->PlaceAt({0.5f, 0}, {0, 160}, {1400, 200});
        for (int i = 0; i < 4; ++i) {
            // The buttons start at x 200, 600, 1000 and 1400 and are 340 wide, which leaves gaps
            // of 60 in a single row for the arrow keys to walk along.
            buttons.push_back(MakeButton(canvas->gameObject(), "B" + std::to_string(i),
                                         {200.0f + 400.0f * static_cast<float>(i), 800}, {340, 96}, nullptr));
        }
        counter = factory.MakeCanvas("Counter", 0, canvas->transform());
        counter->rectTransform()->Place({1500, 30}, {380, 100});
        coins = factory.MakeLabel(counter->gameObject(), "Coins", "0<sprite=0>", 40);
        coins->rectTransform()->Stretch();
        // Draws once so that building the screen is not counted as a change by the tests.
        Frame();
    }

    Canvas* canvas = nullptr;
    Canvas* counter = nullptr;
    Label* title = nullptr;
    Label* coins = nullptr;
    std::vector<Button*> buttons;
};

TEST_F(HomeScreen, AStaticScreenIsNotDirtyAndCostsNoLayoutOrRebuild) {
    ASSERT_FALSE(ui->isDirty());
    // Setup has already laid out and rebuilt, so only the difference from these values says
    // anything about the idle frames.
    const int layouts = canvas->layoutCount();
    const int rebuilds = canvas->rebuildCount();
    const int counterRebuilds = counter->rebuildCount();
    const int triangles = null.lastFrame().triangles;
    const size_t texts = null.recordedTexts().size();
    Frames(30);
    EXPECT_FALSE(ui->isDirty());
    EXPECT_EQ(canvas->layoutCount(), layouts);
    EXPECT_EQ(canvas->rebuildCount(), rebuilds);
    EXPECT_EQ(counter->rebuildCount(), counterRebuilds);
    EXPECT_EQ(null.lastFrame().triangles, triangles) << "the kept frame is drawn all the same";
    EXPECT_EQ(null.recordedTexts().size(), texts);
    EXPECT_GT(triangles, 0);
}

TEST_F(HomeScreen, AChangeDirtiesOnlyItsOwnCanvasUntilDrawn) {
    const int homeRebuilds = canvas->rebuildCount();
    const int counterRebuilds = counter->rebuildCount();
    coins->SetText("120<sprite=0>");
    EXPECT_TRUE(ui->isDirty());
    EXPECT_TRUE(counter->isDirty());
    EXPECT_FALSE(canvas->isDirty()) << "the home canvas keeps what it drew";
    Frame();
    EXPECT_FALSE(ui->isDirty());
    EXPECT_EQ(counter->rebuildCount(), counterRebuilds + 1);
    EXPECT_EQ(canvas->rebuildCount(), homeRebuilds);
    // The sprite tag is drawn as an icon, so the recorded text is just the digits.
    EXPECT_TRUE(IsDrawn("120"));

    // Setting the same text again is no change at all.
    coins->SetText("120<sprite=0>");
    EXPECT_FALSE(ui->isDirty());

    // Input that moves the focus redraws; input that changes nothing does not.
    PressKey(engine::Key::Right);
    EXPECT_EQ(ui->router().focused(), buttons[1]);
    EXPECT_FALSE(ui->isDirty()) << "drawn in the frames PressKey ran";
    HoverMouse({10, 10});
    // Draws whatever the pointer's first arrival may have changed, so that the next move is judged
    // alone.
    Frame();
    HoverMouse({12, 12});
    // Steps the scene without rendering: a render would clear the dirty flag and hide an unwanted
    // redraw.
    scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(ui->isDirty()) << "the mouse moving over nothing";
}

TEST_F(HomeScreen, TweensAndReorderingRedrawAndTheDrawOrderFollowsTheHierarchy) {
    UITween* tween = factory.AddTween(buttons[0]->gameObject());
    tween->PlayOpen();
    for (int i = 0; i < 5; ++i) {
        scene.Frame(1.0f / 60.0f);
        EXPECT_TRUE(ui->isDirty()) << "a running tween changes every frame";
        // Rendering clears the flag, so each pass has to see it raised again by the tween itself.
        render->Render(null);
    }

    // Later siblings draw on top: the title's text comes after the backdrop's triangles,
    // and a moved object moves in the order.
    auto indexOf = [this](const std::string& text) {
        const auto& t = null.recordedTexts();
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].text == text) return static_cast<int>(i);
        }
        return -1;
    };
    Frames(30);
    // indexOf gives -1 for a text that was not drawn, so B0 must be found before the comparison
    // below means anything.
    ASSERT_GE(indexOf("B0"), 0);
    EXPECT_LT(indexOf("GEARSTORM"), indexOf("B0"));
    // 99 is far past the last sibling; the title is expected to end up behind all the buttons in
    // the list, and so drawn after B3.
    title->transform()->SetSiblingIndex(99);
    EXPECT_TRUE(ui->isDirty()) << "a reordered child is a change";
    Frame();
    EXPECT_GT(indexOf("GEARSTORM"), indexOf("B3"));
}

TEST_F(HomeScreen, ASortOrderPutsACanvasOverAllOthers) {
    Canvas* popup = MakeCanvas("Popup", 5);
    Label* message = factory.MakeLabel(popup->gameObject(), "Message", "Coming soon", 50);
    (void)message;
    // Made after the popup but expected to draw first, so creation order alone cannot pass this
    // test.
    Canvas* below = MakeCanvas("Below", -1);
    factory.MakeLabel(below->gameObject(), "Under", "under", 50);
    Frame();
    const auto& t = null.recordedTexts();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().text, "under");
    EXPECT_EQ(t.back().text, "Coming soon");

    // A nested canvas can lift itself out of its parent's order too.
    counter->SetOverrideSorting(true);
    counter->SetSortOrder(10);
    Frame();
    EXPECT_EQ(null.recordedTexts().back().text, "0") << "the coin counter now draws last";
}

TEST_F(HomeScreen, AChangedWindowRebuildsAtTheNewPixelSize) {
    const int rebuilds = canvas->rebuildCount();
    SetWindow({1280, 720}, {2560, 1440});
    Frame();
    // One rebuild for the new size, and none in the three unchanged frames that follow.
    EXPECT_EQ(canvas->rebuildCount(), rebuilds + 1);
    // Canvas units per pixel: 1920 / 2560 = 0.75.
    EXPECT_NEAR(ui->pixelSize(), 1920.0f / 2560.0f, 1e-5f);
    Frames(3);
    EXPECT_EQ(canvas->rebuildCount(), rebuilds + 1);
}

}  // namespace
}  // namespace engine::testing
