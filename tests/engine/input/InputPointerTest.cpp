/*
 * Checks the list of contacts that touches and the mouse share in Input. A contact enters on Down,
 * follows Move and is marked released on Up, but it stays listed until the next BeginFrame so that
 * game code can see it end. The mouse has the reserved id kMousePointerId and joins the list when
 * a button is pressed, while its position and wheel can be read without a contact. The fixture
 * sets the window size, which normalized positions depend on, and opens the first frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"

namespace engine {
namespace {

class InputPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With this size the test positions divide into simple fractions, for example (200 / 800,
        // 100 / 400) = (0.25, 0.25).
        input.SetWindowSize(800, 400);
        input.BeginFrame();
    }
    Input input;
};

TEST_F(InputPointerTest, TouchPressMoveRelease) {
    input.InjectPointer(1, 200, 100, PointerPhase::Down);
    ASSERT_EQ(input.pointerCount(), 1);
    // This is a copy, so it has to be fetched again after each later event to show the new state.
    Pointer p = input.GetPointer(0);
    EXPECT_EQ(p.id, 1);
    EXPECT_TRUE(p.isTouch);
    EXPECT_TRUE(p.isDown);
    EXPECT_TRUE(p.pressedThisFrame);
    EXPECT_FALSE(p.releasedThisFrame);
    EXPECT_EQ(p.position, Vector2(200, 100));
    EXPECT_EQ(p.normalized, Vector2(0.25f, 0.25f));

    input.BeginFrame();
    input.InjectPointer(1, 400, 300, PointerPhase::Move);
    p = input.GetPointer(0);
    EXPECT_FALSE(p.pressedThisFrame);
    EXPECT_TRUE(p.isDown);
    EXPECT_EQ(p.normalized, Vector2(0.5f, 0.75f));

    input.BeginFrame();
    // The release carries a position too, and the contact takes it over: x ends at 410, not at the
    // 400 of the last move.
    input.InjectPointer(1, 410, 300, PointerPhase::Up);
    ASSERT_EQ(input.pointerCount(), 1) << "listed for the frame it ends in";
    p = input.GetPointer(0);
    EXPECT_FALSE(p.isDown);
    EXPECT_TRUE(p.releasedThisFrame);
    EXPECT_EQ(p.position, Vector2(410, 300));

    input.BeginFrame();
    EXPECT_EQ(input.pointerCount(), 0);
    EXPECT_EQ(input.FindPointer(1), nullptr);
}

TEST_F(InputPointerTest, TwoTouchesAtOnceAreTrackedApart) {
    input.InjectPointer(1, 100, 100, PointerPhase::Down);
    input.InjectPointer(2, 700, 300, PointerPhase::Down);
    ASSERT_EQ(input.pointerCount(), 2);

    input.BeginFrame();
    // The events come in the opposite order to the presses, so they can only be matched by id.
    input.InjectPointer(2, 650, 320, PointerPhase::Move);
    input.InjectPointer(1, 100, 100, PointerPhase::Up);
    const Pointer* first = input.FindPointer(1);
    const Pointer* second = input.FindPointer(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->releasedThisFrame);
    EXPECT_TRUE(second->isDown);
    EXPECT_FALSE(second->releasedThisFrame);
    EXPECT_EQ(second->position, Vector2(650, 320));

    input.BeginFrame();
    ASSERT_EQ(input.pointerCount(), 1);
    // Once touch 1 is gone, touch 2 moves from index 1 to index 0. Code that follows a finger
    // across frames must therefore keep the id, not the index.
    EXPECT_EQ(input.GetPointer(0).id, 2);
    EXPECT_TRUE(input.GetPointer(0).isDown);
}

// Both edges stay set while isDown is already false, so code that looks only at isDown would miss
// the tap.
TEST_F(InputPointerTest, TapWithinOneFrameIsSeenPressedAndReleased) {
    input.InjectPointer(4, 10, 10, PointerPhase::Down);
    input.InjectPointer(4, 10, 10, PointerPhase::Up);
    ASSERT_EQ(input.pointerCount(), 1);
    const Pointer& p = input.GetPointer(0);
    EXPECT_TRUE(p.pressedThisFrame);
    EXPECT_TRUE(p.releasedThisFrame);
    EXPECT_FALSE(p.isDown);
}

// Only Down can start a contact, so a move or release without one is dropped. The negative id is
// refused even with Down.
TEST_F(InputPointerTest, MovesAndReleasesOfUnknownContactsAreIgnored) {
    input.InjectPointer(5, 10, 10, PointerPhase::Move);
    input.InjectPointer(6, 10, 10, PointerPhase::Up);
    input.InjectPointer(-1, 10, 10, PointerPhase::Down);
    EXPECT_EQ(input.pointerCount(), 0);
}

TEST_F(InputPointerTest, ContactsBeyondCapacityAreDropped) {
    // Ids start at 1 because 0 belongs to the mouse. The three extra presses find no room, and the
    // count stays at kMaxPointers.
    for (int id = 1; id <= Input::kMaxPointers + 3; ++id) input.InjectPointer(id, 1, 1, PointerPhase::Down);
    EXPECT_EQ(input.pointerCount(), Input::kMaxPointers);
}

TEST_F(InputPointerTest, MouseIsPointerZeroWhileAButtonIsHeld) {
    input.InjectMouseMove(40, 40);
    EXPECT_EQ(input.pointerCount(), 0) << "hovering is no contact";
    EXPECT_EQ(input.mousePosition(), Vector2(40, 40));

    input.InjectMouseButton(MouseButton::Right, true, 80, 40);
    ASSERT_EQ(input.pointerCount(), 1);
    EXPECT_EQ(input.GetPointer(0).id, kMousePointerId);
    // The contact remembers the button that started it, which decides later which release ends it.
    EXPECT_EQ(input.GetPointer(0).button, MouseButton::Right);
    EXPECT_FALSE(input.GetPointer(0).isTouch);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(input.GetPointer(0).normalized, Vector2(0.1f, 0.1f));

    // A second button during the drag joins the contact; only the first one ends it.
    input.BeginFrame();
    input.InjectMouseButton(MouseButton::Left, true, 90, 40);
    EXPECT_FALSE(input.GetPointer(0).pressedThisFrame);
    input.InjectMouseButton(MouseButton::Left, false, 90, 40);
    EXPECT_TRUE(input.GetPointer(0).isDown);
    // Left neither starts nor ends the contact, but its own button edges are still reported.
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    input.InjectMouseMove(120, 200);
    EXPECT_EQ(input.GetPointer(0).position, Vector2(120, 200));
    input.InjectMouseButton(MouseButton::Right, false, 120, 200);
    EXPECT_TRUE(input.GetPointer(0).releasedThisFrame);
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Right));
}

// Injecting under the mouse id goes through the mouse path, so the contact is not a touch and the
// left button follows it down and up. Tests can thus drive the mouse with the same call as a
// finger.
TEST_F(InputPointerTest, InjectedPointerZeroIsTheLeftMouseButton) {
    input.InjectPointer(kMousePointerId, 30, 20, PointerPhase::Down);
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
    ASSERT_EQ(input.pointerCount(), 1);
    EXPECT_FALSE(input.GetPointer(0).isTouch);
    input.InjectPointer(kMousePointerId, 35, 25, PointerPhase::Move);
    input.InjectPointer(kMousePointerId, 35, 25, PointerPhase::Up);
    EXPECT_TRUE(input.GetPointer(0).releasedThisFrame);
    EXPECT_EQ(input.GetPointer(0).position, Vector2(35, 25));
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
}

// One mouse contact and two touches make three entries, and isTouch is what tells them apart.
TEST_F(InputPointerTest, MouseAndTouchesCoexist) {
    input.InjectMouseButton(MouseButton::Left, true, 1, 1);
    input.InjectPointer(1, 2, 2, PointerPhase::Down);
    input.InjectPointer(2, 3, 3, PointerPhase::Down);
    EXPECT_EQ(input.pointerCount(), 3);
    EXPECT_FALSE(input.FindPointer(0)->isTouch);
    EXPECT_TRUE(input.FindPointer(2)->isTouch);
}

// Several wheel events in a frame add up on each axis, here 0 + 0.5 and 1 + 2, and BeginFrame sets
// the sum back to zero. Keeping only the last event would lose part of a fast scroll.
TEST_F(InputPointerTest, WheelSumsWithinAFrame) {
    input.InjectWheel(0, 1);
    input.InjectWheel(0.5f, 2);
    EXPECT_EQ(input.mouseWheel(), Vector2(0.5f, 3));
    input.BeginFrame();
    EXPECT_EQ(input.mouseWheel(), Vector2());
}

}  // namespace
}  // namespace engine
