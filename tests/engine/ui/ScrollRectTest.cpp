#include <gtest/gtest.h>

#include "UITestScene.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace engine::testing {
namespace {

// A shop list: 20 rows of 100 with 20 between them in a 400-tall viewport.
class ShopList : public UITestScene {
protected:
    ShopList() {
        canvas = MakeCanvas();
        list = factory.MakeScrollList(canvas->gameObject(), "List", true, 20);
        list->rectTransform()->Place({500, 300}, {600, 400});
        for (int i = 0; i < 20; ++i) {
            Button* row =
                factory.MakeButton(list->content()->gameObject(), "Item" + std::to_string(i),
                                   "ITEM " + std::to_string(i), [this, i] { clicked.push_back(i); });
            row->rectTransform()->SetSizeDelta({0, 100});
            rows.push_back(row);
        }
        Frame();
    }
    float ContentHeight() const { return 8 + 20 * 100 + 19 * 20 + 8; }

    Canvas* canvas = nullptr;
    ScrollRect* list = nullptr;
    std::vector<Button*> rows;
    std::vector<int> clicked;
};

TEST_F(ShopList, TheOffsetIsClampedToTheContent) {
    EXPECT_NEAR(list->content()->rect().h, ContentHeight(), 0.01f) << "the content fits its rows";
    EXPECT_NEAR(list->maxOffset().y, ContentHeight() - 400, 0.01f);
    list->SetOffset({0, -50});
    EXPECT_EQ(list->offset().y, 0.0f);
    list->SetOffset({0, 1e6f});
    EXPECT_NEAR(list->offset().y, ContentHeight() - 400, 0.01f);
    EXPECT_NEAR(list->normalizedPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(list->offset().x, 0.0f) << "a vertical list never moves sideways";

    // Removing rows shrinks the content; the offset follows it back.
    for (int i = 10; i < 20; ++i) rows[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    Frame();
    EXPECT_NEAR(list->offset().y, (8 + 10 * 100 + 9 * 20 + 8) - 400, 0.01f);
}

TEST_F(ShopList, TheWheelAndADragScrollAndADragDoesNotClick) {
    HoverMouse({800, 500});
    input->InjectWheel(0, -2);  // towards the user: further down the list
    Frame();
    EXPECT_NEAR(list->offset().y, 2 * list->scrollSensitivity, 0.01f);
    input->InjectWheel(0, 10);
    Frame();
    EXPECT_EQ(list->offset().y, 0.0f);

    // A finger pressed on row 2 and dragged up by 150 scrolls by 150 and clicks nothing.
    const Vector2 start{800, 300 + 8 + 2 * 120 + 50};
    Press(1, start);
    Frame();
    EXPECT_TRUE(rows[2]->isPressed());
    for (int i = 1; i <= 5; ++i) {
        MoveTo(1, start - Vector2{0, 30.0f * static_cast<float>(i)});
        Frame();
    }
    EXPECT_FALSE(rows[2]->isPressed()) << "the press became a drag";
    EXPECT_NEAR(list->offset().y, 150, 0.5f);
    Lift(1, start - Vector2{0, 150});
    Frame();
    EXPECT_TRUE(clicked.empty());

    // Once let go the list glides on a little in real time, slowing to a stop, even paused.
    scene.time.timeScale = 0.0f;
    const float released = list->offset().y;
    Frames(240);
    EXPECT_GT(list->offset().y, released);
    EXPECT_EQ(list->velocity().y, 0.0f);
    scene.time.timeScale = 1.0f;

    // A tap on a row that shows clicks it.
    list->SetOffset({0, 0});
    Frame();
    Tap({800, 300 + 8 + 50});
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], 0);
}

TEST_F(ShopList, TheFocusScrollsIntoViewAndHiddenRowsAreNeitherDrawnNorHit) {
    ASSERT_EQ(ui->router().focused(), rows[0]);
    for (int i = 0; i < 7; ++i) PressKey(engine::Key::Down);
    ASSERT_EQ(ui->router().focused(), rows[7]);
    const RectF view = list->rectTransform()->drawnRect();
    const RectF row = rows[7]->rectTransform()->drawnRect();
    EXPECT_GE(row.y, view.y);
    EXPECT_LE(row.y + row.h, view.y + view.h + 0.01f) << "the focused row is fully in view";
    EXPECT_NEAR(row.y + row.h, view.y + view.h - list->focusMargin, 0.5f)
        << "scrolled no further than needed";

    Frame();
    EXPECT_TRUE(IsDrawn("ITEM 7"));
    EXPECT_FALSE(IsDrawn("ITEM 0")) << "scrolled out of view: not drawn at all";
    EXPECT_FALSE(IsDrawn("ITEM 15"));
    // Text that shows is clipped to the viewport.
    for (const auto& t : null.recordedTexts()) {
        EXPECT_TRUE(t.hasClip) << t.text;
        EXPECT_NEAR(t.clip.y, view.y, 0.01f);
        EXPECT_NEAR(t.clip.h, view.h, 0.01f);
    }

    // Row 0 now sits above the viewport, under the panel around it: a tap there misses it.
    const RectF gone = rows[0]->rectTransform()->drawnRect();
    Tap({gone.Center().x, std::min(gone.Center().y, view.y - 5)});
    EXPECT_TRUE(clicked.empty());

    // Back up to the top, the list follows the focus.
    for (int i = 0; i < 7; ++i) PressKey(engine::Key::Up);
    EXPECT_EQ(list->offset().y, 0.0f);
}

}  // namespace
}  // namespace engine::testing
