/*
 * Checks the mapping between world, viewport, canvas and window pixels, and which camera the
 * render system uses. Letterbox picks the 16:9 picture area inside the window, and the camera maps
 * its view onto that rectangle. World y runs up while pixel y runs down, so the top of the view
 * has the smaller pixel y.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"

using namespace engine;

namespace {

void ExpectNear(Vector2 got, Vector2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

// The scene is declared first because the camera's initialiser creates its object in it.
struct CameraFixture : ::testing::Test {
    Scene scene;
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
};

}  // namespace

// The worked case is the 1000 by 1000 window: the picture is 1000 * 9 / 16 = 562.5 high, and half
// of the remaining 437.5 gives the 218.75 offset. An empty window must give an empty rectangle.
TEST(Letterbox, FitsTheLargestCentredSixteenByNine) {
    const struct {
        SizeI output;
        RectF viewport;
    } cases[] = {
        {{1920, 1080}, {0, 0, 1920, 1080}},
        {{1000, 1000}, {0, 218.75f, 1000, 562.5f}},  // bars above and below
        {{2560, 1080}, {320, 0, 1920, 1080}},        // bars left and right
        {{1280, 1024}, {0, 152, 1280, 720}},
        {{0, 0}, {0, 0, 0, 0}},  // a minimised window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output.width << "x" << c.output.height);
        const RectF v = Renderer::Letterbox(c.output);
        EXPECT_FLOAT_EQ(v.x, c.viewport.x);
        EXPECT_FLOAT_EQ(v.y, c.viewport.y);
        EXPECT_FLOAT_EQ(v.w, c.viewport.w);
        EXPECT_FLOAT_EQ(v.h, c.viewport.h);
    }

    // Canvas positions are in a fixed 1920 by 1080 space, so its far corner lands on the picture's
    // edge at 218.75 + 562.5 = 781.25.
    NullRenderer square({1000, 1000});
    ExpectNear(square.CanvasToScreen({0, 0}), {0, 218.75f});
    ExpectNear(square.CanvasToScreen({1920, 1080}), {1000, 781.25f});
    ExpectNear(square.ScreenToCanvas({500, 500}), {960, 540});
}

TEST_F(CameraFixture, MapsWorldToTheLetterboxedViewportAndBack) {
    camera->transform()->SetPosition({10, 2});
    const RectF v = Renderer::Letterbox({1000, 1000});
    ExpectNear(camera->WorldToScreen({10, 2}, v), {500, 500});
    // The view is 8.4 units high and 16:9 wide; its top right corner is the viewport's.
    const Vector2 half = camera->HalfExtents();
    EXPECT_FLOAT_EQ(half.y, 4.2f);
    EXPECT_NEAR(half.x, 4.2f * 16.0f / 9.0f, 1e-5f);
    ExpectNear(camera->WorldToScreen(Vector2{10, 2} + half, v), {1000, 218.75f});
    ExpectNear(camera->WorldToScreen(Vector2{10, 2} - half, v), {0, 781.25f});
    EXPECT_NEAR(camera->PixelsPerUnit(v), 562.5f / 8.4f, 1e-3f);

    // The pixel (0, 0) lies in the upper bar, so the round trip has to hold outside the picture
    // too.
    for (const Vector2 pixel : {Vector2{0, 0}, Vector2{123, 456}, Vector2{999, 781}}) {
        ExpectNear(camera->WorldToScreen(camera->ScreenToWorld(pixel, v), v), pixel);
    }
    // The bar above the picture lies above the top of the view.
    EXPECT_GT(camera->ScreenToWorld({500, 100}, v).y, 2.0f + half.y);

    ExpectNear(camera->WorldToViewport({10, 2}), {0.5f, 0.5f}, 1e-5f);
    ExpectNear(camera->WorldToViewport(Vector2{10, 2} - half), {0, 0}, 1e-5f);  // bottom left
    ExpectNear(camera->ViewportToWorld({1, 1}), Vector2{10, 2} + half, 1e-4f);

    // Half the size means half the extents, so the new view corner still lands on the same pixel.
    camera->orthographicSize = 2.1f;  // zoomed in twice
    ExpectNear(camera->WorldToScreen(Vector2{10, 2} + camera->HalfExtents(), v), {1000, 218.75f});
}

TEST_F(CameraFixture, TurningTheCameraTurnsTheViewAndGrowsItsBounds) {
    camera->transform()->SetRotation(90);
    const RectF v = Renderer::Letterbox({1920, 1080});
    // The camera's up is now the world's -x, so the world's +x points down the screen.
    const Vector2 p = camera->WorldToScreen({1, 0}, v);
    EXPECT_NEAR(p.x, 960.0f, 1e-2f);
    EXPECT_NEAR(p.y, 540.0f + 1080.0f / 8.4f, 1e-2f);
    const Bounds2 b = camera->ViewBounds();
    EXPECT_NEAR(b.max.x, 4.2f, 1e-4f);
    EXPECT_NEAR(b.max.y, 4.2f * 16.0f / 9.0f, 1e-4f);
}

TEST_F(CameraFixture, LooksFromTheInterpolatedRig) {
    struct Pan : Component {
        void FixedUpdate() override { transform()->SetPosition(transform()->position() + Vector3{1, 0}); }
    };
    camera->transform()->SetInterpolated(true);
    camera->gameObject()->AddComponent<Pan>();
    // One fixed step runs and moves the rig to x = 1. The next frame adds half a step, too little
    // for another, so rendering sees the midpoint of 0 and 1.
    scene.Frame(0.02f);
    scene.Frame(0.01f);  // half a step past x = 1
    scene.BeginRender();
    ExpectNear(camera->ViewCenter(), {0.5f, 0.0f});
    const RectF v = Renderer::Letterbox({1920, 1080});
    ExpectNear(camera->WorldToScreen({0.5f, 0}, v), {960, 540});
}

TEST(CameraRegistration, FirstCameraIsTheSystemsUntilDestroyed) {
    Scene scene;
    auto* render = scene.AddSystem<RenderSystem>(scene);
    Camera* first = scene.CreateObject("Main")->AddComponent<Camera>();
    Camera* second = scene.CreateObject("Minimap")->AddComponent<Camera>();
    EXPECT_EQ(render->camera(), first);
    render->SetCamera(second);
    EXPECT_EQ(render->camera(), second);
    // Destroying the chosen camera leaves none; the first one is not picked again by itself.
    scene.DestroyImmediate(second->gameObject());
    EXPECT_EQ(render->camera(), nullptr);
}
