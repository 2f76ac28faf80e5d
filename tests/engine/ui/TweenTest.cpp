/*
 * Checks the open and close animations of a panel while game time is stopped. The fixture builds a
 * panel with a focus scope, a tween and one button; the tests start the tween, step frames of 1/60
 * s, and read the pose, the scope's state and the click count.
 */
#include <gtest/gtest.h>

#include "UITestScene.hpp"
#include "engine/ui/UITween.hpp"

namespace engine::testing {
namespace {

class PanelTween : public UITestScene {
protected:
    PanelTween() {
        canvas = MakeCanvas();
        panel = factory.MakePanel(canvas->gameObject(), "Pause");
        scope = factory.MakeScope(panel->gameObject());
        tween = factory.AddTween(panel->gameObject());
        resume = MakeButton(panel->gameObject(), "Resume", {100, 100}, {300, 100}, &clicks);
        // Paused: game time stands still, the menu does not.
        scene.time.timeScale = 0.0f;
        // Runs after the time scale is set to 0, so even this frame adds no game time; one test
        // compares the clock with exactly 0.
        Frame();
    }
    RectTransform* rt() const { return panel->rectTransform(); }

    Canvas* canvas = nullptr;
    Image* panel = nullptr;
    FocusScope* scope = nullptr;
    UITween* tween = nullptr;
    Button* resume = nullptr;
    int clicks = 0;
};

TEST_F(PanelTween, OpeningRunsInRealTimeFromTheHiddenPose) {
    tween->openStyle.duration = 0.2f;
    // The hidden pose is applied inside this call, which is why it is checked before a frame has
    // run.
    tween->PlayOpen();
    EXPECT_NEAR(rt()->alpha(), 0.0f, 1e-5f) << "hidden from the first drawn frame";
    EXPECT_NEAR(rt()->scale(), tween->openStyle.hiddenScale, 1e-5f);
    Frames(6);  // 0.1 s
    EXPECT_GT(rt()->alpha(), 0.3f);
    EXPECT_LT(rt()->alpha(), 1.0f);
    EXPECT_TRUE(tween->isPlaying());
    // 13 frames in all, about 0.217 s, just past the 0.2 s duration.
    Frames(7);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(rt()->alpha(), 1.0f);
    EXPECT_EQ(rt()->scale(), 1.0f);
    EXPECT_EQ(scene.time.time, 0.0) << "no game time passed";
}

TEST_F(PanelTween, ClosingEndsInTheCallbackOnceAndTakesNoInputMeanwhile) {
    int done = 0;
    tween->closeStyle.duration = 0.15f;
    tween->closeStyle.slide = {0, 200};
    tween->PlayClose([&] {
        ++done;
        panel->gameObject()->SetActive(false);
    });
    // The scope closes as soon as PlayClose is called, without waiting for a frame.
    EXPECT_FALSE(scope->isOpen());
    PressKey(engine::Key::Enter);
    EXPECT_EQ(clicks, 0) << "a closing panel is deaf";
    EXPECT_GT(rt()->visualOffset().y, 0.0f) << "sliding away";
    // Ten frames are about 0.167 s, enough to outlast the 0.15 s close.
    Frames(10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    Frames(10);
    EXPECT_EQ(done, 1);

    // Shown again it is at rest and takes input.
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(rt()->alpha(), 1.0f);
    EXPECT_EQ(rt()->visualOffset().y, 0.0f);
    // The router needs a frame to give the reopened scope the focus before Enter can reach the
    // button.
    Frame();
    PressKey(engine::Key::Enter);
    EXPECT_EQ(clicks, 1);
}

// A close that is cut short never calls back, so cleanup placed in the callback is skipped.
// Activating the panel again does not resume the close: it returns at full alpha with its scope
// open.
TEST_F(PanelTween, DeactivatingMidwayDropsTheCallback) {
    int done = 0;
    tween->PlayClose([&] { ++done; });
    Frame();
    panel->gameObject()->SetActive(false);
    Frames(30);
    panel->gameObject()->SetActive(true);
    Frames(30);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(scope->isOpen());
    EXPECT_EQ(rt()->alpha(), 1.0f);
}

}  // namespace
}  // namespace engine::testing
