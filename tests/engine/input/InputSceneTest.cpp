/*
 * Checks Input as a system of a Scene, where stepping the scene resolves actions and opens new
 * input frames without explicit calls. Events are injected before Step, the watcher counts what
 * its FixedUpdate and Update see, and the tests compare those counts. The fixture loads the action
 * table before it creates the watcher, because Awake looks the action up once and keeps the id.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"

namespace engine {
namespace {

// Counts what game code sees of one action, the way a rider controller would read it.
class ActionWatcher : public Component {
public:
    void Awake() override {
        input = scene().GetSystem<Input>();
        jump = input->actions().Find("Jump");
    }
    void FixedUpdate() override {
        // Counts fixed steps, not frames, so the expected numbers depend on the frame time passed
        // to Step.
        if (input->GetAction(jump)) ++heldSteps;
    }
    void Update() override {
        if (input->GetActionDown(jump)) ++downs;
        if (input->GetActionUp(jump)) ++ups;
    }
    Input* input = nullptr;
    ActionId jump;
    int downs = 0;
    int ups = 0;
    int heldSteps = 0;
};

class InputSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = scene.AddSystem<Input>();
        ASSERT_TRUE(input->actions().LoadDefaults({{"Jump", "Key:Space,Virtual:touch.jump"}}).empty());
        watcher = scene.CreateObject("watcher")->AddComponent<ActionWatcher>();
    }
    Scene scene;
    Input* input = nullptr;
    ActionWatcher* watcher = nullptr;
};

TEST_F(InputSceneTest, SceneFramesResolveAndStartInputFramesByThemselves) {
    input->InjectKey(Key::Space, true);
    scene.Step(1, 0.02f);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_TRUE(input->GetKeyDown(Key::Space)) << "still readable after the frame";

    scene.Step(3, 0.02f);
    EXPECT_EQ(watcher->downs, 1) << "a press is one Down, however many frames follow";
    EXPECT_FALSE(input->GetKeyDown(Key::Space));
    // One step and then three more with Space held make 4, as each frame of 0.02 runs one fixed
    // step here.
    EXPECT_EQ(watcher->heldSteps, 4);

    input->InjectKey(Key::Space, false);
    scene.Step(2, 0.02f);
    EXPECT_EQ(watcher->ups, 1);
    // The release was injected before the step, so the fixed steps of that frame already see the
    // action as up.
    EXPECT_EQ(watcher->heldSteps, 4);
}

// When the caller has already begun and resolved the frame, Step must use it as it is. Starting
// another frame would lose the tap, and the final step shows that it is not counted twice either.
TEST_F(InputSceneTest, ExplicitBeginAndResolveAreNotDoubled) {
    input->BeginFrame();
    input->InjectKey(Key::Space, true);
    input->InjectKey(Key::Space, false);
    input->Resolve();
    scene.Step(1, 0.02f);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);
    input->BeginFrame();
    scene.Step(1, 0.02f);
    EXPECT_EQ(watcher->downs, 1);
}

TEST_F(InputSceneTest, VirtualPressFromUpdateLandsInTheNextFrame) {
    // An on-screen button that reacts in Update, after the actions of its frame were resolved.
    class TouchButton : public Component {
    public:
        void Update() override {
            if (pressOnFrame == scene().time.frameCount) {
                scene().GetSystem<Input>()->actions().SetVirtual("touch.jump", true);
                scene().GetSystem<Input>()->actions().SetVirtual("touch.jump", false);
            }
        }
        int64_t pressOnFrame = -1;
    };
    auto* button = scene.CreateObject("button")->AddComponent<TouchButton>();
    scene.Step(1);
    // Arms the button for the frame that the next Step runs.
    button->pressOnFrame = scene.time.frameCount + 1;
    scene.Step(1);
    // The press came after this frame's actions were resolved, so the watcher has not seen it yet.
    EXPECT_EQ(watcher->downs, 0);
    scene.Step(1);
    // The source was already off again by the end of that Update, yet the next frame reports both
    // edges, so a short virtual tap is not lost.
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);
    scene.Step(2);
    EXPECT_EQ(watcher->downs, 1);
}

}  // namespace
}  // namespace engine
