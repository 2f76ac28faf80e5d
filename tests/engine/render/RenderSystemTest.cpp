/*
 * Checks which drawables RenderSystem picks for a frame, in what order, and what geometry, text
 * and clear colour then reach a renderer. Tests fill the fixture's scene and run a frame in one of
 * two ways. BuildFrame refreshes drawn() and stats() alone, which is enough for order and
 * visibility. Render(null) also passes the frame to a recording NullRenderer, whose vertices,
 * texts and counters are then compared with values worked out by hand. A scene change shows only
 * after the next of these calls. World-space numbers rest on a 1920x1080 output and a camera view
 * 8.4 units high.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderGroup.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteBuilder.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextRenderer.hpp"
#include "support/allocation/AllocationCounter.hpp"

using namespace engine;
using testing_support::AllocationCounter;

namespace {

void ExpectNear(Vector2 got, Vector2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

// GoogleTest builds a new fixture for each test, so enable order, overlays and recordings start
// afresh. The render and camera pointers come from scene and are not freed here.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        render = scene.AddSystem<RenderSystem>(scene);
        camera = scene.CreateObject("Camera")->AddComponent<Camera>();
        // A unit square centred on the origin, so the mean of its corners is also the position of
        // the object that draws it; DrawnCentre relies on that.
        square = SpriteBuilder()
                     .FeatherPixels(0)
                     .Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
                              ShapeStyle::Filled(Color::White()))
                     .Build();
        // The tip lies at x = 1 and the back edge at x = 0, so a horizontal flip changes the
        // outline, which it would not do for the square. With no feather the mesh is exactly three
        // vertices, a count the tint test asserts.
        arrow = SpriteBuilder()
                    .FeatherPixels(0)
                    .Polygon({{0, -0.25f}, {1, 0}, {0, 0.25f}}, ShapeStyle::Filled(Color::White()))
                    .Build();
        // Without recording, recordedVertices() and recordedTexts() would have nothing to compare;
        // the allocation test turns it off again.
        null.isRecording = true;
    }

    // The position is local, so under a parent it is an offset from that parent. Every sprite
    // points at the fixture's one square, which lets tests predict triangle counts as a multiple
    // of square.triangleCount().
    SpriteRenderer* AddSprite(const std::string& name, Vector2 at, int order = 0,
                              Transform* parent = nullptr) {
        GameObject* go = scene.CreateObject(name, parent);
        go->transform().SetLocalPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = &square;
        r->sortingOrder = order;
        return r;
    }

    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> names;
        // A null entry becomes a readable placeholder, so a stale drawable shows up as a list
        // mismatch instead of a crash in the test.
        for (const Drawable* d : render->drawn()) names.push_back(d != nullptr ? d->name() : "<gone>");
        return names;
    }

    // Centre of what the null renderer was given, back in world units.
    Vector2 DrawnCentre() const {
        // Averages the recorded pixel positions and maps the mean back through the camera. It
        // covers the whole recording, so it tells the position of one object only when nothing
        // else was drawn.
        Vector2 sum;
        for (const Vertex& v : null.recordedVertices()) sum += Vector2{v.x, v.y};
        // The vertex count is the divisor, so at least one vertex must have been recorded before
        // this is called.
        sum = sum / static_cast<float>(null.recordedVertices().size());
        return camera->ScreenToWorld(sum, null.Viewport());
    }

    Scene scene;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    Sprite square;
    Sprite arrow;
    NullRenderer null;
};

}  // namespace

// Lower orders paint first and so end up behind. A and C share order 0 and keep the order in which
// they were enabled, while B at -1 goes before both although it was created after A.
TEST_F(RenderSystemTest, PaintsBySortingOrderThenByEnableOrder) {
    AddSprite("A", {0, 0}, 0);
    AddSprite("B", {0, 0}, -1);
    SpriteRenderer* c = AddSprite("C", {0, 0}, 0);
    SpriteRenderer* d = AddSprite("D", {0, 0}, 5);
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"B", "A", "C", "D"}));

    d->sortingOrder = -5;  // a plain field change is picked up on the next frame
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"D", "B", "A", "C"}));

    // Switching an object off and on sends it behind the others of its order.
    scene.Find("A")->SetActive(false);
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"D", "B", "C"}));
    scene.Find("A")->SetActive(true);
    c->SetEnabled(false);
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"D", "B", "A"}));
    // Four sprites exist, but the disabled C is not counted: D, B and A remain.
    EXPECT_EQ(render->drawableCount(), 3);

    scene.DestroyImmediate(scene.Find("B"));
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"D", "A"}));
}

// Compares the same two trees ungrouped, grouped above or below a loose sprite, and with a part
// added late. A group's own order places the whole tree; the parts' orders matter only inside it.
TEST_F(RenderSystemTest, ASortingGroupPaintsItsTreeAsOneUnit) {
    // Two riders of three parts each, ordered 8 (wheel), 10 (frame), 12 (figure), and
    // ground at 20: without groups the parts of both riders interleave by order.
    auto rider = [&](const std::string& name) {
        GameObject* root = scene.CreateObject(name);
        // The parts are created out of order, so an expected list of 8, 10, 12 can only come from
        // sorting and not from creation order.
        for (int order : {12, 8, 10})
            AddSprite(name + std::to_string(order), {0, 0}, order, &root->transform());
        return root;
    };
    GameObject* player = rider("P");
    GameObject* bot = rider("B");
    AddSprite("ground", {0, 0}, 20);
    render->BuildFrame();
    // Each pair with equal order, such as P8 and B8, is settled by enable order, and the player
    // was built first.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P8", "B8", "P10", "B10", "P12", "B12", "ground"}));

    // With ground at 20, orders 25 and 26 lift both trees above it, bot first. The parts' own
    // orders of 8 to 12 would have put them below.
    auto* botGroup = bot->AddComponent<RenderGroup>();
    botGroup->isSortingGroup = true;
    botGroup->sortingOrder = 25;
    auto* playerGroup = player->AddComponent<RenderGroup>();
    playerGroup->isSortingGroup = true;
    playerGroup->sortingOrder = 26;
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"ground", "B8", "B10", "B12", "P8", "P10", "P12"}));

    playerGroup->sortingOrder = 15;  // a plain field, read every frame
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P8", "P10", "P12", "ground", "B8", "B10", "B12"}));

    // A part switched on later still paints inside its group.
    AddSprite("B9", {0, 0}, 9, &bot->transform());
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"P8", "P10", "P12", "ground", "B8", "B9", "B10", "B12"}));

    // Without its group (destroyed) a tree falls back to its parts' own orders.
    scene.DestroyImmediate(bot);
    // Destroying the bot took its parts along, so no B name is expected below. The player's group
    // is merely disabled, and its parts now sort against ground by their own 8, 10 and 12.
    playerGroup->SetEnabled(false);
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P8", "P10", "P12", "ground"}));
}

// The group is not made a sorting group here, so flag (-2) and ground (20) keep sorting by their
// own orders; only visibility is inherited down the tree.
TEST_F(RenderSystemTest, AHiddenGroupStopsOnlyTheDrawingOfItsTree) {
    GameObject* round = scene.CreateObject("Round");
    auto* group = round->AddComponent<RenderGroup>();
    SpriteRenderer* ground = AddSprite("ground", {0, 0}, 20, &round->transform());
    GameObject* gate = scene.CreateObject("Gate", round);
    AddSprite("flag", {1, 0}, -2, &gate->transform());
    AddSprite("sky", {0, 0}, -100);
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"sky", "flag", "ground"}));

    group->isVisible = false;
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"sky"}));
    // Counts ground and flag. The flag sits one level deeper, under the gate, so the outer group
    // reaches descendants and not just direct children.
    EXPECT_EQ(render->stats().hidden, 2);
    EXPECT_TRUE(ground->isActiveAndEnabled());  // still enabled: only not drawn

    // Nested groups: an inner visible group stays hidden inside a hidden one.
    auto* inner = gate->AddComponent<RenderGroup>();
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"sky"}));
    group->isVisible = true;
    // The roles are swapped: the inner group now hides the flag alone, while ground hangs directly
    // under the visible outer group and returns.
    inner->isVisible = false;
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"sky", "ground"}));

    // Moved out from under the hidden group, the flag shows again.
    gate->transform().SetParent(nullptr);
    // Both flags are flipped so that the outer group is the hidden one. The flag can show only if
    // its ancestors are looked up again after the reparenting.
    inner->isVisible = true;
    group->isVisible = false;
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"sky", "flag"}));
}

// The default view reaches 4.2 units up and down and 8.4 * 16 / 9 / 2 = 7.47 to each side. The
// sprite at x = 9 starts at 8.5 and the one at y = -5 ends at -4.5, so both are fully outside.
TEST_F(RenderSystemTest, CullsWhatLiesOutsideTheView) {
    AddSprite("centre", {0, 0});
    AddSprite("edge", {7.9f, 0});  // half of it inside the right edge (7.47)
    AddSprite("far right", {9.0f, 0});
    AddSprite("below", {0, -5.0f});
    SpriteRenderer* empty = AddSprite("no art", {0, 0});
    empty->sprite = nullptr;
    auto* line = scene.CreateObject("rope")->AddComponent<LineRenderer>();
    const Vector2 rope[] = {{-20, 10}, {-12, 10}};
    line->SetPositions(rope);

    render->Render(null);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"centre", "edge"}));
    // The four are the two sprites out of view, the rope, and the sprite without art, which counts
    // as culled too.
    EXPECT_EQ(render->stats().culled, 4);
    EXPECT_EQ(render->stats().drawn, 2);
    EXPECT_EQ(null.counters().triangles, 2 * square.triangleCount());

    // The view now spans about -21.5 to -6.5 in x and 3.8 to 12.2 in y, which takes in the rope at
    // y = 10 and drops the sprites near the origin.
    camera->transform()->SetPosition({-14, 8});
    render->BuildFrame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"rope"}));

    camera->SetEnabled(false);  // no camera: no world at all
    render->Render(null);
    EXPECT_TRUE(render->drawn().empty());
    EXPECT_EQ(null.counters().drawCalls, 0);
}

// Drawing blends between the last two fixed steps, while the transforms that game logic reads keep
// the newest simulated pose. The part is a child, so the blend has to carry through the hierarchy.
TEST_F(RenderSystemTest, DrawsInterpolatedBodiesAtTheBlendedPose) {
    struct Mover : Component {
        void FixedUpdate() override {
            transform()->SetPositionAndRotation(transform()->position() + Vector3{1, 0},
                                                transform()->rotation() + 90);
        }
    };
    GameObject* body = scene.CreateObject("Body");
    body->transform().SetInterpolated(true);
    body->AddComponent<Mover>();
    SpriteRenderer* part = AddSprite("Part", {0, 1}, 0, &body->transform());

    scene.Frame(0.02f);    // one step: x 0 -> 1, turned 0 -> 90
    scene.Frame(0.01f);    // half way to the next step
    render->Render(null);  // no BeginRender by hand: the system calls it
    // The body has no sprite, so the recording must hold the part alone. Stopping here also keeps
    // DrawnCentre from averaging an empty or mixed list.
    ASSERT_EQ(null.recordedVertices().size(), square.mesh().vertices.size());
    // Half way: at x 0.5, turned 45 degrees, so the part one unit up the body sits
    // up and to the left of it.
    const float s = std::sqrt(0.5f);
    ExpectNear(DrawnCentre(), {0.5f - s, s}, 2e-3f);
    // Logic still sees the simulated pose.
    ExpectNear(part->transform()->position().xy(), {0.0f, 0.0f}, 1e-4f);

    scene.Frame(0.01f);  // right on the second step: drawn where the first one left it
    render->Render(null);
    ExpectNear(DrawnCentre(), {1.0f - 1.0f, 0.0f}, 2e-3f);
}

// Triangles in paint order share one submission whatever their sorting order. A text cannot join
// them, so one in the middle leaves a run before it and a run after it.
TEST_F(RenderSystemTest, BatchesSpritesIntoOneSubmissionUntilTextSplitsIt) {
    for (int i = 0; i < 50; ++i)
        AddSprite("S" + std::to_string(i), {static_cast<float>(i % 10) - 5, 0}, i % 3);
    render->Render(null);
    EXPECT_EQ(render->stats().triangleRuns, 1);
    EXPECT_EQ(null.counters().drawCalls, 1);
    EXPECT_EQ(null.counters().triangles, 50 * square.triangleCount());

    auto* label = scene.CreateObject("Name")->AddComponent<TextRenderer>();
    label->text = "Rider 1";
    label->sortingOrder = 1;  // between the order-0 and order-2 sprites
    label->transform()->SetPosition({1, 2});
    label->style.size = 0.5f;
    render->Render(null);
    // Texts have their own counter: the two draw calls are the triangle runs on either side of the
    // label.
    EXPECT_EQ(null.counters().drawCalls, 2);
    EXPECT_EQ(null.counters().texts, 1);
    ASSERT_EQ(null.recordedTexts().size(), 1u);
    EXPECT_EQ(null.recordedTexts()[0].text, "Rider 1");
    ExpectNear(null.recordedTexts()[0].pixel, camera->WorldToScreen({1, 2}, null.Viewport()));
    // World text scales with the view: 0.5 units * 1080 pixels / 8.4 units is about 64.3 pixels.
    EXPECT_NEAR(null.recordedTexts()[0].pixelSize, 0.5f * 1080.0f / 8.4f, 1e-3f);
}

TEST_F(RenderSystemTest, TintsAndFlipsSprites) {
    SpriteRenderer* r = AddSprite("Arrow", {2, 0});
    r->sprite = &arrow;
    r->color = Color{1.0f, 0.5f, 0.0f, 0.5f};
    r->flipX = true;
    render->Render(null);
    ASSERT_EQ(null.recordedVertices().size(), 3u);
    // Colours are packed with red in the top byte and alpha in the lowest. A channel of 0.5 is
    // 127.5 of 255 and rounds up to 0x80.
    for (const Vertex& v : null.recordedVertices()) EXPECT_EQ(v.rgba, 0xFF800080u);
    // Mirrored, the tip points left of the object's origin.
    float leftmost = 1e9f;
    for (const Vertex& v : null.recordedVertices()) leftmost = std::min(leftmost, v.x);
    // The tip at local x = 1 flips to -1, and with the object at x = 2 it lands at world x = 1.
    // The 540 is just mid-height, as only x is compared.
    EXPECT_NEAR(camera->ScreenToWorld({leftmost, 540}, null.Viewport()).x, 1.0f, 1e-3f);
}

TEST_F(RenderSystemTest, LinesFollowTheirTransformOnlyInLocalSpace) {
    auto* line = scene.CreateObject("Aim")->AddComponent<LineRenderer>();
    line->transform()->SetPosition({3, 0});
    const Vector2 points[] = {{0, 0}, {1, 0}};
    line->SetPositions(points);
    line->SetWidth(0.2f);
    line->cap = LineCap::Butt;
    line->startColor = Color::Red();
    line->endColor = Color::Black();
    render->Render(null);
    // The default is world space, so the points (0,0) and (1,0) are used as given and the object's
    // position of 3 has no effect. The local pass below adds it, giving 3.5.
    ExpectNear(DrawnCentre(), {0.5f, 0}, 0.05f);

    line->useWorldSpace = false;
    render->Render(null);
    ExpectNear(DrawnCentre(), {3.5f, 0}, 0.05f);
    bool haveRed = false;
    bool haveBlack = false;
    for (const Vertex& v : null.recordedVertices()) {
        haveRed |= v.rgba == 0xFF0000FFu;
        haveBlack |= v.rgba == 0x000000FFu;
    }
    EXPECT_TRUE(haveRed && haveBlack);
}

// Overlays run from low to high order after the world, in canvas units of 1920x1080. The list may
// be changed from inside a callback: an overlay added while painting waits for the next frame.
TEST_F(RenderSystemTest, OverlaysPaintOnTheCanvasInOrder) {
    std::vector<std::string> painted;
    const int hud = render->AddOverlay([&](CanvasPainter& p) {
        painted.push_back("hud");
        p.FillRect({0, 0, 1920, 1080}, Color::Red());
    });
    // Declared ahead of the call because the callback captures it by reference and reads the id
    // only while painting, after the assignment has happened.
    int popup = 0;
    popup = render->AddOverlay(
        [&](CanvasPainter& p) {
            painted.push_back("popup");
            TextStyle style;
            style.size = 40;
            p.Text(std::to_string(42), {960, 540}, style);  // a temporary string is fine
            render->RemoveOverlay(popup);                   // closes itself
            render->AddOverlay([&](CanvasPainter&) { painted.push_back("toast"); });
        },
        10);
    render->AddOverlay([&](CanvasPainter&) { painted.push_back("background"); }, -10);
    AddSprite("World", {0, 0});

    null.SetOutputSize({1000, 1000});
    render->Render(null);
    EXPECT_EQ(painted, (std::vector<std::string>{"background", "hud", "popup"}));
    ASSERT_EQ(null.recordedTexts().size(), 1u);
    EXPECT_EQ(null.recordedTexts()[0].text, "42");
    ExpectNear(null.recordedTexts()[0].pixel, {500, 500});
    // A 1000 pixel wide output shrinks canvas units by 1000/1920, so size 40 becomes about 20.8
    // pixels.
    EXPECT_NEAR(null.recordedTexts()[0].pixelSize, 40.0f * 1000.0f / 1920.0f, 1e-3f);
    // The full-canvas rectangle covers exactly the letterboxed viewport.
    float top = 1e9f;
    float bottom = -1e9f;
    for (const Vertex& v : null.recordedVertices()) {
        // The world sprite is white, so picking out pure red leaves only the HUD rectangle's
        // corners.
        if (v.rgba != 0xFF0000FFu) continue;
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // A 16:9 view 1000 wide is 562.5 high; the remaining 437.5 splits into bars of 218.75, so the
    // view ends at 781.25.
    EXPECT_NEAR(top, 218.75f, 1e-3f);
    EXPECT_NEAR(bottom, 781.25f, 1e-3f);
    EXPECT_EQ(null.counters().drawCalls, 2);  // world, then canvas

    painted.clear();
    render->RemoveOverlay(hud);
    render->Render(null);
    EXPECT_EQ(painted, (std::vector<std::string>{"background", "toast"}));
    EXPECT_EQ(render->stats().overlays, 2);
}

// Scroll views clip their rows: the clip is in canvas units, mapped through the letterbox
// like everything drawn there, and ends where it is cleared.
TEST_F(RenderSystemTest, ClipsCanvasDrawingToARectangle) {
    TextStyle style;
    style.size = 40;
    render->AddOverlay([&](CanvasPainter& p) {
        const RectF view{480, 270, 960, 540};
        p.list().SetClip(&view);
        p.Text("inside", {960, 540}, style);
        p.FillRect({0, 0, 1920, 1080}, Color::Red());
        p.list().SetClip(nullptr);
        p.Text("after", {960, 540}, style);
    });
    null.SetOutputSize({1000, 1000});
    render->Render(null);
    const auto& texts = null.recordedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].hasClip);
    // The scale is 1000/1920: x 480 becomes 250, the width 960 becomes 500, and y 270 becomes
    // 140.625 below the top bar of 218.75.
    EXPECT_NEAR(texts[0].clip.x, 250.0f, 1e-3f);
    EXPECT_NEAR(texts[0].clip.y, 218.75f + 140.625f, 1e-3f);
    EXPECT_NEAR(texts[0].clip.w, 500.0f, 1e-3f);
    EXPECT_NEAR(texts[0].clip.h, 281.25f, 1e-3f);
    EXPECT_FALSE(texts[1].hasClip);
    EXPECT_FALSE(null.hasClip()) << "a frame ends unclipped";
    EXPECT_EQ(null.counters().drawCalls, 1);
}

TEST_F(RenderSystemTest, ClearsToTheCameraBackground) {
    camera->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1.0f};
    render->Render(null);
    ASSERT_EQ(null.clearColors().size(), 1u);
    EXPECT_EQ(null.clearColors()[0], camera->backgroundColor);
    render->SetCamera(nullptr);
    render->Render(null);
    // Index 0 holds the newest clear, as the recording starts over with each frame. With no camera
    // there is no background colour to use and black takes its place.
    EXPECT_EQ(null.clearColors()[0], Color::Black());
}

// Once its buffers have grown, drawing a frame must not touch the heap. The scene mixes sprites, a
// label, a line and an overlay so that each kind of drawing is covered.
TEST_F(RenderSystemTest, SteadyFramesDoNotAllocate) {
    for (int i = 0; i < 200; ++i)
        AddSprite("S" + std::to_string(i), {static_cast<float>(i % 14) - 7, 0}, i % 4);
    auto* label = scene.CreateObject("Name")->AddComponent<TextRenderer>();
    // Too long for the small-string buffers of the common standard libraries, so copying it into a
    // new std::string each frame would show up in the count.
    label->text = "A name long enough to need the heap";
    auto* line = scene.CreateObject("Rope")->AddComponent<LineRenderer>();
    const Vector2 rope[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    line->SetPositions(rope);
    line->useWorldSpace = false;
    render->AddOverlay([](CanvasPainter& p) {
        p.RoundedRect({40, 40, 400, 100}, 20, ShapeStyle::Outlined(Color::Black(), Color::White(), 3));
        TextStyle style;
        style.size = 40;
        p.Text("Lap 1/3", {60, 60}, style);
    });
    // Stored vertices and texts belong to the test aid, and their memory should not be counted
    // against the render path.
    null.isRecording = false;
    {
        const AllocationCounter first;
        render->Render(null);
        EXPECT_GT(first.count(), 0);  // the first frame sizes the buffers
    }
    for (int i = 0; i < 3; ++i) {
        scene.Frame(1.0f / 60.0f);
        render->Render(null);
        null.Present();
    }
    // The scene update runs before the counter starts, so only Render and Present are measured.
    // The result is copied out so that the assertion runs after the counter has gone.
    scene.Frame(1.0f / 60.0f);
    long allocations = 0;
    {
        const AllocationCounter steady;
        render->Render(null);
        null.Present();
        allocations = steady.count();
    }
    EXPECT_EQ(allocations, 0);
    // The label and the overlay's lap text, which shows that the frame without allocations really
    // drew something.
    EXPECT_EQ(null.lastFrame().texts, 2);
}
