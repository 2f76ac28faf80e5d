/*
 * Checks that partly filled images draw the right part of their shape, and that changing the
 * amount marks them for redrawing. The first test walks a table of shapes, fill methods and
 * origins on one image and compares the bounding box of the recorded vertices with a box worked
 * out by hand. The second follows the dirty flags of a bar and of the UI system through a change,
 * a frame and a repeated value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UITestScene.hpp"

namespace engine::testing {
namespace {

using ImageFill = UITestScene;

// Bars and timers show part of an image. Each case fills a 400 x 200 box at (100, 100);
// what is drawn must stay inside the expected part (a pixel of soft edge allowed).
TEST_F(ImageFill, FillsShowTheRightPartOfTheShape) {
    struct Case {
        const char* what;
        Image::Shape shape;
        Image::FillMethod method;
        Image::FillOrigin origin;
        bool isClockwise;
        float amount;
        RectF want;  // the box the drawn triangles span; empty for nothing drawn
    };
    // The boxes follow from the 400 x 200 shape: a quarter from the right is 0.25 * 400 = 100
    // wide, so it starts at x 400. A radial fill turns about the centre (300, 200), so a quarter
    // clockwise from the top covers x 300 to 500 and y 100 to 200. Three quarters leave out only
    // the top left, and the other quadrants still touch all four sides, so the box stays whole.
    const Case cases[] = {
        {"whole",
         Image::Shape::Rect,
         Image::FillMethod::None,
         Image::FillOrigin::Left,
         true,
         0.3f,
         {100, 100, 400, 200}},
        {"half from the left",
         Image::Shape::Rect,
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Left,
         true,
         0.5f,
         {100, 100, 200, 200}},
        {"a quarter from the right",
         Image::Shape::Rect,
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Right,
         true,
         0.25f,
         {400, 100, 100, 200}},
        {"half from the bottom",
         Image::Shape::Rect,
         Image::FillMethod::Vertical,
         Image::FillOrigin::Bottom,
         true,
         0.5f,
         {100, 200, 400, 100}},
        {"a quarter from the top",
         Image::Shape::Rect,
         Image::FillMethod::Vertical,
         Image::FillOrigin::Top,
         true,
         0.25f,
         {100, 100, 400, 50}},
        {"a quarter turn clockwise: top right",
         Image::Shape::Rect,
         Image::FillMethod::Radial,
         Image::FillOrigin::Top,
         true,
         0.25f,
         {300, 100, 200, 100}},
        {"a quarter turn the other way: top left",
         Image::Shape::Rect,
         Image::FillMethod::Radial,
         Image::FillOrigin::Top,
         false,
         0.25f,
         {100, 100, 200, 100}},
        {"three quarters of a round timer",
         Image::Shape::Ellipse,
         Image::FillMethod::Radial,
         Image::FillOrigin::Top,
         true,
         0.75f,
         {100, 100, 400, 200}},
        // 8 in from the end of a pill with corners of 60 the curve is 30 in from top and bottom.
        {"a sliver of a rounded bar follows its curve",
         Image::Shape::RoundedRect,
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Left,
         true,
         0.02f,
         {100, 130, 8, 140}},
        {"empty", Image::Shape::Rect, Image::FillMethod::Horizontal, Image::FillOrigin::Left, true, 0.0f, {}},
    };
    Canvas* canvas = MakeCanvas();
    Image* image = factory.MakeImage(canvas->gameObject(), "Bar", Color::White());
    // Vertices are compared directly with these canvas units, so the test relies on a window that
    // draws one unit per pixel.
    image->rectTransform()->Place({100, 100}, {400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same image is reused, so each case must set shape, method, origin and amount, or it
        // would inherit them from the case before.
        image->SetShape(c.shape)
            .SetCornerRadius(60)
            .SetFill(c.method, c.origin, c.isClockwise)
            .SetFillAmount(c.amount);
        Frame();
        const auto& v = null.recordedVertices();
        // A zero width marks the case that draws nothing; there is no box to measure, so the
        // bounds check is skipped.
        if (c.want.w == 0.0f) {
            EXPECT_TRUE(null.recordedIndices().empty());
            continue;
        }
        ASSERT_FALSE(null.recordedIndices().empty());
        // The bounds start inside out, so the first vertex sets all four.
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const Vertex& p : v) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const float slack = 1.5f;
        EXPECT_NEAR(x0, c.want.x, slack);
        EXPECT_NEAR(y0, c.want.y, slack);
        EXPECT_NEAR(x1, c.want.x + c.want.w, slack);
        EXPECT_NEAR(y1, c.want.y + c.want.h, slack);
    }
}

TEST_F(ImageFill, AFillChangeRebuildsOnlyThatImage) {
    Canvas* canvas = MakeCanvas();
    Image* bar = factory.MakeBar(canvas->gameObject(), "Health", factory.theme().good);
    // Building the bar leaves it dirty; this frame clears that, so the flags below come from the
    // new amount alone.
    Frame();
    EXPECT_FALSE(ui->isDirty());
    // Must differ from the amount MakeBar starts with, or nothing would be marked.
    bar->SetFillAmount(0.4f);
    EXPECT_TRUE(bar->isDirty());
    EXPECT_TRUE(ui->isDirty());
    Frame();
    EXPECT_FALSE(bar->isDirty());
    bar->SetFillAmount(0.4f);
    EXPECT_FALSE(ui->isDirty()) << "the same amount again is no change";
}

}  // namespace
}  // namespace engine::testing
