/*
 * Draws real frames through SdlRenderer and checks the resulting pixels, screenshot files and
 * counters. ShowcaseScene supplies one mixed frame of world sprites, a label and an overlay; a
 * test renders it, and CheckShowcase reads the pixels back and samples known points. Reading and
 * screenshots come before Present, since SDL does not promise the back buffer's content
 * afterwards. Other tests submit a hand-made DrawList or provoke file errors. Most run offscreen;
 * the windowed one needs a display and is skipped without it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "engine/render/SpriteBuilder.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextRenderer.hpp"
#include "engine/render/Window.hpp"

using namespace engine;

namespace {

const Color kSky{0.55f, 0.78f, 0.93f, 1.0f};
const Color kGrass{0.30f, 0.62f, 0.25f, 1.0f};
const Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
const Color kRed{0.90f, 0.15f, 0.15f, 1.0f};
const Color kPanel{0.10f, 0.12f, 0.20f, 0.85f};

// Creates the directory on demand, and an existing one is no error, so tests can call this in any
// order and leave their images behind for viewing.
std::filesystem::path OutputDir() {
    std::filesystem::path dir = std::filesystem::path(GEARSTORM_BINARY_DIR) / "test-output" / "render";
    std::filesystem::create_directories(dir);
    return dir;
}

// A small race scene: ground, a wheel, a stick-figure rider's limbs, a name tag and a HUD
// panel with text, all the paths a real frame takes.
struct ShowcaseScene {
    // The sprite renderers hold pointers to the three Sprite members below, so an instance must
    // stay where it was built and not be copied or moved.
    Scene scene;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    Sprite ground;
    Sprite wheel;
    Sprite rider;

    ShowcaseScene() {
        render = scene.AddSystem<RenderSystem>(scene);
        camera = scene.CreateObject("Camera")->AddComponent<Camera>();
        camera->backgroundColor = kSky;

        std::vector<Vector2> outline;
        // Sixty-one points from x = -8 to 8 trace a wavy top edge between y = -2.55 and -1.85.
        for (int i = 0; i <= 60; ++i) {
            const float x = -8.0f + static_cast<float>(i) * (16.0f / 60.0f);
            outline.push_back({x, -2.2f + 0.35f * std::sin(x * 1.3f)});
        }
        // Two corners close the shape beyond the view, which ends near x = 7.47 and y = -4.2, so
        // the ink outline of the sides and bottom stays out of sight.
        outline.push_back({8.0f, -4.5f});
        outline.push_back({-8.0f, -4.5f});
        ground = SpriteBuilder().Polygon(outline, ShapeStyle::Outlined(kGrass, kInk, 0.05f)).Build();
        wheel = SpriteBuilder()
                    .Circle({0, 0}, 0.55f, ShapeStyle::Outlined(Color{0.2f, 0.2f, 0.22f}, kInk, 0.06f))
                    .Circle({0, 0}, 0.18f, ShapeStyle::Outlined(kRed, kInk, 0.04f))
                    .Build();
        const ShapeStyle skin = ShapeStyle::Outlined(Color{0.95f, 0.79f, 0.63f}, kInk, 0.03f);
        rider = SpriteBuilder()
                    .Capsule({0, 0}, {0.15f, 0.7f}, 0.08f, ShapeStyle::Outlined(kRed, kInk, 0.03f))
                    .Capsule({0.15f, 0.6f}, {0.55f, 0.35f}, 0.05f, skin)
                    .Circle({0.22f, 0.95f}, 0.17f, skin)
                    .Polyline({{-0.3f, -0.1f}, {0.0f, 0.0f}, {0.3f, -0.35f}}, 0.07f, LineCap::Round, false,
                              ShapeStyle::Outlined(Color{0.2f, 0.3f, 0.7f}, kInk, 0.03f))
                    .Build();

        Add("Ground", &ground, {0, 0}, 0);
        Add("Wheel", &wheel, {-2.0f, -1.0f}, 1);
        Add("Rider", &rider, {1.5f, -0.9f}, 2);
        auto* tag = scene.CreateObject("Tag")->AddComponent<TextRenderer>();
        tag->transform()->SetPosition({1.7f, 0.6f});
        tag->text = "Player";
        tag->style.size = 0.32f;
        tag->style.bold = true;
        tag->style.outlineWidth = 0.03f;
        // Above the sprites' orders of 0 to 2, so the label paints over all of them.
        tag->sortingOrder = 5;

        render->AddOverlay([](CanvasPainter& p) {
            p.RoundedRect({40, 40, 520, 140}, 24, ShapeStyle::Outlined(kPanel, Color::White(), 4));
            TextStyle big;
            big.size = 56;
            big.align = TextAlign::Left;
            big.baseline = TextBaseline::Top;
            big.bold = true;
            p.Text("Lap 2/3", {80, 60}, big);
            TextStyle small = big;
            small.size = 32;
            small.bold = false;
            small.color = Color{1.0f, 0.85f, 0.3f, 1.0f};
            p.Text("Coins 1250", {80, 128}, small);
            // Drawn after the texts and well away from the panel; CheckShowcase samples its centre
            // at (1760, 960).
            p.FillRect({1700, 900, 120, 120}, kRed);
        });
    }

    SpriteRenderer* Add(const char* name, const Sprite* sprite, Vector2 at, int order) {
        auto* r = scene.CreateObject(name)->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        r->transform()->SetPosition(at);
        return r;
    }
};

struct Rgb {
    int r, g, b;
};
// Reads one pixel from row-major data with red in the top byte. Points outside the image are
// clamped to its edge, so both dimensions must be at least 1. The index is computed in size_t to
// avoid int overflow.
Rgb At(const std::vector<uint32_t>& pixels, SizeI size, Vector2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, size.width - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, size.height - 1);
    const uint32_t c =
        pixels[static_cast<size_t>(y) * static_cast<size_t>(size.width) + static_cast<size_t>(x)];
    return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF)};
}
void ExpectColor(Rgb got, Color want, const char* where) {
    SCOPED_TRACE(where);
    // Three steps of 255 leave room for rounding in blending and colour conversion. The trace adds
    // the sample's name to a failure, since many samples share these lines.
    EXPECT_NEAR(got.r, std::lround(want.r * 255), 3);
    EXPECT_NEAR(got.g, std::lround(want.g * 255), 3);
    EXPECT_NEAR(got.b, std::lround(want.b * 255), 3);
}

// Checks a drawn showcase frame: bars, sky, ground, the wheel hub, the HUD square, and
// that the HUD text put light pixels into its dark panel.
void CheckShowcase(SdlRenderer& renderer, ShowcaseScene& s) {
    std::vector<uint32_t> pixels;
    SizeI size;
    // A failed ASSERT leaves only this function, not the test that called it; the caller goes on
    // with its remaining steps.
    ASSERT_TRUE(renderer.ReadPixels(pixels, size).ok);
    ASSERT_EQ(size, renderer.OutputSize());
    const RectF v = renderer.Viewport();
    const Camera& cam = *s.camera;
    // An output of 16:9 has no bars to sample. At 1000x1000 the view starts at y = 218.75, so the
    // sample lies at about 109.
    if (v.y >= 2.0f) ExpectColor(At(pixels, size, {v.x + v.w * 0.5f, v.y * 0.5f}), Color::Black(), "top bar");
    ExpectColor(At(pixels, size, cam.WorldToScreen({6.0f, 3.5f}, v)), kSky, "sky");
    ExpectColor(At(pixels, size, cam.WorldToScreen({5.0f, -3.8f}, v)), kGrass, "ground");
    // The wheel object's own position, which is the centre of its red hub circle of radius 0.18.
    ExpectColor(At(pixels, size, cam.WorldToScreen({-2.0f, -1.0f}, v)), kRed, "wheel hub");
    ExpectColor(At(pixels, size, renderer.CanvasToScreen({1760, 960})), kRed, "canvas square");

    // Without working text output there are no glyphs to look for; the shape checks above still
    // count.
    if (renderer.textStatus().ok) {
        int light = 0;
        for (float x = 80; x < 330; x += 1.0f) {
            for (float y = 66; y < 116; y += 1.0f) {
                const Rgb c = At(pixels, size, renderer.CanvasToScreen({x, y}));
                // Only near-white passes. The panel blended over the sky stays far darker, with
                // blue at about 0.85 * 0.20 + 0.15 * 0.93 = 0.31, or 79 of 255. This counts
                // samples one canvas unit apart, so in a small output one pixel can be counted
                // more than once.
                light += c.r > 200 && c.g > 200 && c.b > 200;
            }
        }
        EXPECT_GT(light, 100) << "the lap counter should put white glyphs on the panel";
    }
}

}  // namespace

TEST(SdlRenderer, OffscreenFrameDrawsShapesTextAndBars) {
    std::string error;
    auto renderer = SdlRenderer::CreateOffscreen({1000, 1000}, error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_TRUE(renderer->textStatus().ok) << renderer->textStatus().message;
    ShowcaseScene s;
    for (int frame = 0; frame < 2; ++frame) {
        s.scene.Frame(1.0f / 60.0f);
        s.render->Render(*renderer);
        // The name tag and the two HUD lines.
        EXPECT_EQ(renderer->counters().texts, 3);
        // World before the label, the label, the world after it, then the canvas.
        EXPECT_LE(renderer->counters().drawCalls, 3);
        // Checks and the screenshot run on the first frame only; the second is there to show that
        // the text cache is reused.
        if (frame == 0) {
            CheckShowcase(*renderer, s);
            const std::filesystem::path shot = OutputDir() / "offscreen.png";
            const RenderStatus written = renderer->Screenshot(shot.string());
            ASSERT_TRUE(written.ok) << written.message;
            SDL_Surface* png = IMG_Load(shot.string().c_str());
            ASSERT_NE(png, nullptr) << IMG_GetError();
            EXPECT_EQ(png->w, 1000);
            EXPECT_EQ(png->h, 1000);
            SDL_FreeSurface(png);
        }
        renderer->Present();
    }
    // The second frame drew the same texts without rasterising them again.
    ASSERT_NE(renderer->textCache(), nullptr);
    // Three texts over two frames: each misses once when first drawn and hits once on the repeat.
    EXPECT_EQ(renderer->textCache()->misses(), 3);
    EXPECT_EQ(renderer->textCache()->hits(), 3);
}

TEST(SdlRenderer, ReferenceResolutionFillsTheOutput) {
    std::string error;
    auto renderer = SdlRenderer::CreateOffscreen({1920, 1080}, error);
    ASSERT_NE(renderer, nullptr) << error;
    // The reference size matches the canvas, so there are no bars and one canvas unit is one
    // pixel.
    EXPECT_EQ(renderer->Viewport(), (RectF{0, 0, 1920, 1080}));
    ShowcaseScene s;
    s.scene.Frame(1.0f / 60.0f);
    s.render->Render(*renderer);
    CheckShowcase(*renderer, s);
    const RenderStatus written = renderer->Screenshot((OutputDir() / "offscreen-1080p.png").string());
    EXPECT_TRUE(written.ok) << written.message;
}

// The software renderer fills large opaque boxes as rectangles; what shows must be what
// triangles would have drawn, in the same order, and inside the same clip.
TEST(SdlRenderer, OpaqueBoxesKeepThePaintOrderAndTheClip) {
    // At 1920x1080 canvas units equal pixels, so the coordinates given to the list can be sampled
    // directly below.
    std::string error;
    auto renderer = SdlRenderer::CreateOffscreen({1920, 1080}, error);
    ASSERT_NE(renderer, nullptr) << error;
    const Color blue{0, 0, 1, 1};
    const Color green{0, 1, 0, 1};
    const Color halfRed{1, 0, 0, 0.5f};
    DrawList list;
    list.SetSpace(RenderSpace::Canvas);
    list.AddQuad({100, 100}, {500, 100}, {500, 500}, {100, 500}, blue);
    list.AddQuad({300, 300}, {700, 300}, {700, 700}, {300, 700}, green);  // over the blue
    // The long side runs along x + y = 1100. The sample at (450, 450) sums to 900 and is tinted,
    // while (650, 650) sums to 1300 and stays plain green.
    list.AddTriangle({200, 200}, {900, 200}, {200, 900}, halfRed);        // and blended over both
    const RectF clip{0, 0, 1920, 600};
    list.SetClip(&clip);
    list.AddQuad({1000, 100}, {1500, 100}, {1500, 900}, {1000, 900}, green);  // cut at 600
    list.SetClip(nullptr);
    renderer->BeginFrame(Color::Black());
    list.Submit(*renderer, nullptr);
    std::vector<uint32_t> pixels;
    SizeI size;
    ASSERT_TRUE(renderer->ReadPixels(pixels, size).ok);
    ExpectColor(At(pixels, size, {150, 150}), blue, "blue alone");
    // Half red over blue gives (0.5, 0, 0.5). This point is above the green box, which starts at y
    // = 300.
    ExpectColor(At(pixels, size, {450, 250}), Color{0.5f, 0, 0.5f, 1}, "red over blue");
    // The green box hides the blue completely before the red is blended in, so blue must be 0
    // here. Any other paint order would give a different mix.
    ExpectColor(At(pixels, size, {450, 450}), Color{0.5f, 0.5f, 0, 1}, "green over blue, red over both");
    ExpectColor(At(pixels, size, {650, 650}), green, "green alone");
    ExpectColor(At(pixels, size, {1200, 500}), green, "inside the clip");
    ExpectColor(At(pixels, size, {1200, 700}), Color::Black(), "cut off by the clip");
}

TEST(SdlRenderer, ScreenshotReportsAnUnwritablePath) {
    std::string error;
    auto renderer = SdlRenderer::CreateOffscreen({64, 36}, error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->BeginFrame(Color::White());
    // A regular file used as a parent directory makes opening the path fail for every user,
    // whereas a permission bit would not stop root.
    const std::filesystem::path blocker = OutputDir() / "not-a-directory";
    {
        std::FILE* f = std::fopen(blocker.string().c_str(), "w");
        if (f != nullptr) std::fclose(f);
    }
    const RenderStatus status = renderer->Screenshot((blocker / "shot.png").string());
    EXPECT_FALSE(status.ok);
    // The message has to name the file, so that a failed save can be traced to its path.
    EXPECT_NE(status.message.find("shot.png"), std::string::npos) << status.message;
}

// A failed save must be reported, must leave the previous file as it was, and must not leave its
// ".part" file behind. The save runs in a forked child because the size limit applies to a whole
// process and would otherwise hit the test runner too.
TEST(SdlRenderer, ScreenshotOnAFullDiskFailsAndKeepsTheEarlierFile) {
    std::string error;
    auto renderer = SdlRenderer::CreateOffscreen({320, 180}, error);
    ASSERT_NE(renderer, nullptr) << error;
    ShowcaseScene s;
    s.scene.Frame(1.0f / 60.0f);
    s.render->Render(*renderer);
    const std::filesystem::path shot = OutputDir() / "full-disk.png";
    {
        std::FILE* f = std::fopen(shot.string().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("earlier shot", f);
        std::fclose(f);
    }
    // In a child: the file size limit stands in for a full disk (writes past it fail).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default a write past the limit kills the process with SIGXFSZ. Ignoring the signal
        // turns it into an ordinary write error that Screenshot can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers only the soft limit. The test depends on the PNG being larger than these 2048
        // bytes; a smaller one would be saved without error.
        limit.rlim_cur = 2048;
        setrlimit(RLIMIT_FSIZE, &limit);
        const RenderStatus status = renderer->Screenshot(shot.string());
        const bool isReported = !status.ok && status.message.find("full-disk.png") != std::string::npos;
        // _exit skips destructors, exit handlers and stdio flushing, so the child neither tears
        // down SDL state copied from the parent nor prints test output twice. The exit code
        // carries the verdict.
        _exit(isReported ? 0 : 1);
    }
    int status = 0;
    // Polls every 5 ms, up to 6000 times or about 30 seconds, so a stuck child cannot block the
    // test run.
    for (int waited = 0; waited < 30000 && waitpid(child, &status, WNOHANG) == 0; waited += 5) usleep(5000);
    // Zero means the child is still running. If the loop has already collected it, this call
    // returns -1 and status keeps the value from the loop.
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        // The blocking wait collects the killed child, so it does not remain as a zombie.
        waitpid(child, &status, 0);
        FAIL() << "the screenshot hung";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off screenshot was reported as saved";
    std::FILE* f = std::fopen(shot.string().c_str(), "r");
    ASSERT_NE(f, nullptr);
    char text[32] = {};
    // "earlier shot" is 12 characters. The buffer has room for more, so a file that was
    // overwritten or extended shows up in the count, and the last byte stays zero for the string
    // comparison.
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, f), 12u);
    std::fclose(f);
    EXPECT_STREQ(text, "earlier shot");
    EXPECT_FALSE(std::filesystem::exists(shot.string() + ".part"));
}

TEST(SdlRenderer, WindowedFrameAndScreenshot) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    }
    std::string error;
    Window::Options options;
    options.size = {960, 720};  // 4:3, so the 16:9 view gets bars above and below
    // Declared before the renderer, so the renderer is destroyed first, while the window it draws
    // to still exists.
    auto window = Window::Create(options, error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = SdlRenderer::Create(*window, error);
    ASSERT_NE(renderer, nullptr) << error;
    const SizeI out = renderer->OutputSize();
    EXPECT_GE(out.width, window->size().width);  // drawable pixels, at least the points
    EXPECT_FALSE(window->isFullscreen());

    ShowcaseScene s;
    s.scene.Frame(1.0f / 60.0f);
    s.render->Render(*renderer);
    CheckShowcase(*renderer, s);
    const std::filesystem::path shot = OutputDir() / "window.png";
    const RenderStatus written = renderer->Screenshot(shot.string());
    EXPECT_TRUE(written.ok) << written.message;
    renderer->Present();
    EXPECT_TRUE(std::filesystem::exists(shot));

    // Fullscreen takes the desktop's resolution; the view letterboxes into it.
    window->SetFullscreen(true);
    // Lets SDL process the window events of the mode change before the state is read and the next
    // frame is drawn.
    SDL_PumpEvents();
    EXPECT_TRUE(window->isFullscreen());
    s.render->Render(*renderer);
    renderer->Present();
    // The desktop size differs between machines, so the expected view is computed from the actual
    // output and not written as fixed numbers.
    EXPECT_EQ(renderer->Viewport(), Renderer::Letterbox(renderer->OutputSize()));
    window->SetFullscreen(false);
    SDL_PumpEvents();
    EXPECT_FALSE(window->isFullscreen());
}
