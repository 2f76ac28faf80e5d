/*
 * Checks where rectangles end up, from anchors and pivots through layout groups to the window's
 * pixels. Most tests build a small hierarchy and read the rectangles straight back without running
 * a frame, so layout has to be up to date whenever it is asked for. Layout boxes and drawn boxes
 * are compared separately, since scale and visual offset change only the latter. The last test
 * runs whole frames, because it also looks at recorded vertices and at taps in windows of
 * different shape and pixel density.
 */
#include <gtest/gtest.h>

#include "UITestScene.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace engine::testing {
namespace {

void ExpectRect(const RectF& got, const RectF& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

using Layout = UITestScene;

// A parent box of 800 x 400 at (100, 50); each case places a child in it.
TEST_F(Layout, AnchorsPivotsAndSizesPlaceTheBoxInsideItsParent) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        RectF want;
    };
    // The anchors span a part of the parent and the size is added to that span; the pivot, a point
    // within the box, sits at the anchor plus the position. Bottom right corner: the anchor is at
    // (900, 450), the pivot at (860, 410), and taking off 200 x 100 gives (660, 310). Stretched
    // and 20 smaller: 800 - 40 = 760 wide about the centre at 500, so the left edge is at 120.
    const Case cases[] = {
        {"fixed from the top left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {110, 70, 200, 100}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 200, 200, 100}},
        {"bottom right corner, 40 in", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}, {660, 310, 200, 100}},
        {"pivot away from the anchor", {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 0}, {200, 100}, {500, 50, 200, 100}},
        {"stretched with no margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 800, 400}},
        {"stretched, 20 smaller each way",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {120, 70, 760, 360}},
        {"full width strip at the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 60}, {100, 60, 800, 60}},
        {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {500, 50, 400, 400}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = factory.MakeRect(canvas->gameObject(), "Parent");
    parent->Place({100, 50}, {800, 400});
    for (const Case& c : cases) {
        RectTransform* rt = factory.MakeRect(parent->gameObject(), c.what);
        rt->SetAnchors(c.anchorMin, c.anchorMax)
            .SetPivot(c.pivot)
            .SetAnchoredPosition(c.position)
            .SetSizeDelta(c.size);
        ExpectRect(rt->rect(), c.want, c.what);
    }
}

TEST_F(Layout, HelpersMatchTheirAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = factory.MakeRect(canvas->gameObject(), "A");
    // PlaceAt uses the anchor as the pivot too, so the offset of -40 puts the right edge 40 inside
    // the canvas.
    a->PlaceAt({1, 0}, {-40, 34}, {380, 118});
    ExpectRect(a->rect(), {1920 - 40 - 380, 34, 380, 118}, "PlaceAt top right");
    RectTransform* b = factory.MakeRect(a->gameObject(), "B");
    // The margins run left, top, right, bottom: the width loses 10 + 30 and the height 20 + 40.
    b->Stretch(10, 20, 30, 40);
    ExpectRect(b->rect(), {1500 + 10, 34 + 20, 380 - 40, 118 - 60}, "Stretch with margins");
}

TEST_F(Layout, MovingAParentMovesItsChildrenAndScaleMovesOnlyWhatIsDrawn) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = factory.MakeRect(canvas->gameObject(), "Panel");
    panel->Place({100, 100}, {400, 200});
    RectTransform* child = factory.MakeRect(panel->gameObject(), "Child");
    child->Place({10, 10}, {100, 50});
    ExpectRect(child->rect(), {110, 110, 100, 50}, "before");
    panel->SetAnchoredPosition({300, 100});
    ExpectRect(child->rect(), {310, 110, 100, 50}, "after the parent moved");

    // Scale about the panel's pivot, its top-left corner (300, 100), by a half: the layout
    // stays, the drawn box shrinks towards the pivot, and an offset moves it on top.
    panel->SetScale(0.5f);
    ExpectRect(child->rect(), {310, 110, 100, 50}, "layout ignores the scale");
    // Distances from the pivot are halved: 300 + 10 / 2 = 305 and 100 + 10 / 2 = 105.
    ExpectRect(child->drawnRect(), {305, 105, 50, 25}, "drawn at half size");
    // The offset is not scaled: the box moves by the full 40, from 105 to 145.
    panel->SetVisualOffset({0, 40});
    ExpectRect(child->drawnRect(), {305, 145, 50, 25}, "and moved down");
    EXPECT_TRUE(child->Contains({320, 160}));
    // The point lies in the layout box, y 110 to 160, but above the drawn one, which starts at
    // 145.
    EXPECT_FALSE(child->Contains({320, 120})) << "hit where it is drawn, not where it is laid out";
}

TEST_F(Layout, VerticalGroupStacksActiveChildrenAndFitsItsHeight) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = factory.MakeRect(canvas->gameObject(), "List");
    // The height of 10 is only a start; the group replaces it with the height of its rows.
    list->SetAnchors({0, 0}, {0, 0}).SetPivot({0, 0}).SetAnchoredPosition({100, 100}).SetSizeDelta({500, 10});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {5, 5, 5, 5};
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = factory.MakeRect(list->gameObject(), "Row" + std::to_string(i));
        // The rows are 40, 50 and 60 high. Their width of 0 is overwritten: the list's 500 less 5
        // of padding on each side is 490.
        rows[i]->SetSizeDelta({0, 40.0f + 10.0f * static_cast<float>(i)});
    }
    ExpectRect(rows[0]->rect(), {105, 105, 490, 40}, "first row");
    ExpectRect(rows[2]->rect(), {105, 105 + 40 + 10 + 50 + 10, 490, 60}, "third row");
    EXPECT_NEAR(list->rect().h, 5 + 40 + 10 + 50 + 10 + 60 + 5, 0.01f);

    // The row takes one spacing with it, so the third row moves up by 50 + 10.
    rows[1]->gameObject()->SetActive(false);
    ExpectRect(rows[2]->rect(), {105, 105 + 40 + 10, 490, 60}, "an inactive row takes no space");
    EXPECT_NEAR(list->rect().h, 5 + 40 + 10 + 60 + 5, 0.01f);
}

TEST_F(Layout, GridFillsRowsAndCentresThem) {
    Canvas* canvas = MakeCanvas();
    RectTransform* grid = factory.MakeRect(canvas->gameObject(), "Grid");
    // The height starts at 0 and has to come from the rows: 3 * 100 + 2 * 20 = 340.
    grid->SetAnchors({0, 0}, {0, 0}).SetPivot({0, 0}).SetAnchoredPosition({0, 0}).SetSizeDelta({1000, 0});
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    layout->cellSize = {200, 100};
    layout->spacing = 20;
    layout->columnSpacing = 20;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 9; ++i)
        cells.push_back(factory.MakeRect(grid->gameObject(), "Cell" + std::to_string(i)));
    // 4 columns fit 1000 (4 * 200 + 3 * 20 = 860), centred: 70 on each side.
    ExpectRect(cells[0]->rect(), {70, 0, 200, 100}, "first cell");
    ExpectRect(cells[5]->rect(), {70 + 220, 120, 200, 100}, "second row, second cell");
    // The ninth cell is alone in its row and still starts at 70: the short row lines up with the
    // full ones and is not centred by itself.
    ExpectRect(cells[8]->rect(), {70, 240, 200, 100}, "third row");
    EXPECT_NEAR(grid->rect().h, 340, 0.01f);
}

// The canvas is the 1920 x 1080 reference on every window: letterboxed into the largest
// 16:9 box, with high-DPI windows reporting points while the renderer draws pixels.
TEST_F(Layout, WindowPointsMapToTheCanvasThroughTheLetterboxAndTheDpiFactor) {
    struct Case {
        const char* what;
        SizeI points;
        SizeI pixels;
        RectF viewport;  // in pixels
    };
    // The viewport is the largest 16:9 box in the pixel size, centred. Ultrawide: 1080 high allows
    // 1920 across, leaving 640, or 320 a side. Portrait phone: 1200 across allows 675 high,
    // leaving 1725, or 862.5 above and below.
    const Case cases[] = {
        {"full HD", {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
        {"small window", {1280, 720}, {1280, 720}, {0, 0, 1280, 720}},
        {"high DPI, twice the pixels", {1280, 720}, {2560, 1440}, {0, 0, 2560, 1440}},
        {"ultrawide: bars left and right", {2560, 1080}, {2560, 1080}, {320, 0, 1920, 1080}},
        {"4:3: bars top and bottom", {1024, 768}, {1024, 768}, {0, 96, 1024, 576}},
        {"portrait phone, 3x", {400, 800}, {1200, 2400}, {0, 862.5f, 1200, 675}},
    };
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton(canvas->gameObject(), "Corner", {0, 0}, {0, 0}, &clicks);
    // Anchored to the far corner, so a wrong scale or a missed bar offset shows up at its largest.
    button->rectTransform()->PlaceAt({1, 1}, {-40, -40}, {200, 100});
    const RectF want{1920 - 240, 1080 - 140, 200, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindow(c.points, c.pixels);
        Frame();
        ExpectRect(ui->viewport(), c.viewport, "viewport");
        ExpectRect(button->rectTransform()->rect(), want, "the layout never depends on the window");

        // Drawn: the button's triangles land in its box scaled into the viewport.
        const float s = c.viewport.w / 1920.0f;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Vertex& v : null.recordedVertices()) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
        // The shadow hangs 8 units below; the outline and soft edge add a little all round.
        EXPECT_NEAR(minX, c.viewport.x + want.x * s, 4.0f * s + 2.0f);
        EXPECT_NEAR(maxX, c.viewport.x + (want.x + want.w) * s, 4.0f * s + 2.0f);
        EXPECT_NEAR(minY, c.viewport.y + want.y * s, 4.0f * s + 2.0f);
        EXPECT_NEAR(maxY, c.viewport.y + (want.y + want.h + 8) * s, 4.0f * s + 2.0f);

        // Pointers: a tap at the button's centre in window points clicks it; a tap on the
        // bar (or the window's far corner) does not.
        const Vector2 centre = ToWindow(want.Center());
        // Goes to window points and back, so the two mappings must be inverses, bars and pixel
        // density included.
        const Vector2 back = ui->WindowToCanvas(centre);
        EXPECT_NEAR(back.x, want.Center().x, 0.01f);
        EXPECT_NEAR(back.y, want.Center().y, 0.01f);
        // The counter runs on through all the cases, so each one compares with its own start.
        const int before = clicks;
        Tap(want.Center());
        EXPECT_EQ(clicks, before + 1);
        const float px = static_cast<float>(c.points.width) - 1.0f;
        const float py = static_cast<float>(c.points.height) - 1.0f;
        // Pointer positions are given in window points, not pixels, which matters where the two
        // sizes differ. Down and up get a frame each, as in a real tap.
        input->InjectPointer(1, px, py, PointerPhase::Down);
        Frame();
        input->InjectPointer(1, px, py, PointerPhase::Up);
        Frame();
        // Without bars the last pixel is on the canvas, but the button ends 40 units before the
        // edge, so it is missed either way.
        const bool isCornerOnCanvas = c.viewport.x == 0 && c.viewport.y == 0;
        EXPECT_EQ(clicks, before + 1)
            << "the window's last pixel is " << (isCornerOnCanvas ? "the canvas's corner" : "a bar")
            << ", not the button";
    }
}

}  // namespace
}  // namespace engine::testing
