#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SampleMenu.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine::testing {
namespace {

std::filesystem::path OutputDir() {
    std::filesystem::path dir = std::filesystem::path(GEARSTORM_BINARY_DIR) / "test-output" / "ui";
    std::filesystem::create_directories(dir);
    return dir;
}

struct Rgb {
    int r, g, b;
};

// The sample menu drawn by SDL's software renderer into an image: what a player sees,
// pixel for pixel, and saved for a person to look at.
class MenuScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = SdlRenderer::CreateOffscreen({1920, 1080}, error);
        ASSERT_NE(renderer, nullptr) << error;
        input = scene.AddSystem<Input>();
        input->actions().LoadDefaults({{"MenuDown", "Key:Down"}, {"MenuConfirm", "Key:Enter"}});
        input->SetWindowSize(1920, 1080);
        render = scene.AddSystem<RenderSystem>(scene);
        ui = scene.AddSystem<UISystem>(scene);
        ui->SetRenderer(renderer.get());
        factory = std::make_unique<UIFactory>(scene);
        menu = std::make_unique<SampleMenu>(*factory);
    }
    void Draw(const std::string& file) {
        scene.Frame(1.0f / 60.0f);
        render->Render(*renderer);
        ASSERT_TRUE(renderer->ReadPixels(pixels, size).ok);
        const RenderStatus saved = renderer->Screenshot((OutputDir() / file).string());
        EXPECT_TRUE(saved.ok) << saved.message;
        renderer->Present();
    }
    Rgb At(Vector2 canvas) const {
        const RectF v = Renderer::Letterbox(size);
        const float s = v.w / 1920.0f;
        const int x = static_cast<int>(v.x + canvas.x * s);
        const int y = static_cast<int>(v.y + canvas.y * s);
        const uint32_t c =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(size.width) + static_cast<size_t>(x)];
        return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xFF),
                static_cast<int>((c >> 8) & 0xFF)};
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 24) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static Rgb Of(Color c) {
        return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                static_cast<int>(c.b * 255.0f + 0.5f)};
    }

    Scene scene;
    // Destroyed before the scene, as the game closes its window before its world: the UI's
    // last callbacks must not reach it.
    std::unique_ptr<SdlRenderer> renderer;
    Input* input = nullptr;
    RenderSystem* render = nullptr;
    UISystem* ui = nullptr;
    std::unique_ptr<UIFactory> factory;
    std::unique_ptr<SampleMenu> menu;
    std::vector<uint32_t> pixels;
    SizeI size;
};

TEST_F(MenuScreenshot, TheMenuIsDrawnWithItsFocusAndItsListClipped) {
    Draw("menu.png");
    const RectF play = menu->play->rectTransform()->drawnRect();
    ASSERT_EQ(ui->router().focused(), menu->name) << "the first widget in hierarchy order";
    ui->router().SetFocus(menu->play);
    Draw("menu-focus-play.png");
    EXPECT_TRUE(Near(At({play.x + 24, play.Center().y}), Of(factory->theme().accent)));
    EXPECT_TRUE(Near(At({play.Center().x, play.y + 0.5f}), {255, 255, 255}, 40)) << "the focus outline";

    // Scroll the shop 300 down: the third row now straddles the viewport's top edge at 400.
    menu->shop->SetOffset({0, 300});
    Draw("menu-scrolled.png");
    const Rgb row = Of(factory->theme().muted);
    EXPECT_TRUE(Near(At({1345, 410}), row)) << "the row shows inside the viewport";
    EXPECT_FALSE(Near(At({1345, 396}), row, 12)) << "and is cut off above it";
}

TEST_F(MenuScreenshot, AWideWindowLetterboxesTheSameMenu) {
    renderer.reset();
    std::string error;
    renderer = SdlRenderer::CreateOffscreen({2560, 1080}, error);
    ASSERT_NE(renderer, nullptr) << error;
    ui->SetRenderer(renderer.get());
    input->SetWindowSize(2560, 1080);
    Draw("menu-ultrawide.png");
    // The bars stay black; the menu's backdrop starts at the viewport.
    EXPECT_TRUE(Near({static_cast<int>(pixels[100] >> 24), static_cast<int>((pixels[100] >> 16) & 0xFF),
                      static_cast<int>((pixels[100] >> 8) & 0xFF)},
                     {0, 0, 0}, 2));
    EXPECT_TRUE(Near(At({5, 540}), {13, 18, 31}, 6)) << "the backdrop";
}

// The same through a window, with whichever renderer SDL opens there (Mesa's GL under
// Xvfb, or the software one when the tests ask for it).
TEST_F(MenuScreenshot, AWindowShowsTheSameMenu) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    Window::Options options;
    options.size = {1280, 720};
    options.isHidden = true;
    options.hasIcon = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, error);
    ASSERT_NE(window, nullptr) << error;
    renderer.reset();
    renderer = SdlRenderer::Create(*window, error);
    ASSERT_NE(renderer, nullptr) << error;
    ui->SetRenderer(renderer.get());
    const SizeI points = window->size();
    input->SetWindowSize(points.width, points.height);
    ui->router().SetFocus(menu->play);
    menu->shop->SetOffset({0, 300});
    Draw("menu-window-" + renderer->backendName() + ".png");
    const RectF play = menu->play->rectTransform()->drawnRect();
    EXPECT_TRUE(Near(At({play.x + 24, play.Center().y}), Of(factory->theme().accent)));
    EXPECT_TRUE(Near(At({1345, 412}), Of(factory->theme().muted)));
    EXPECT_FALSE(Near(At({1345, 394}), Of(factory->theme().muted), 12)) << "clipped above the list";
    // The scene ends after the window: the renderer goes first, as in the game.
    renderer.reset();
    window.reset();
}

}  // namespace
}  // namespace engine::testing
