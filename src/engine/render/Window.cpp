/*
 * Opens a desktop window through SDL and ties the video subsystem to its lifetime. Create sets the
 * environment and hints before video starts, picks flags to suit the renderer, and then hands the
 * raw window to a Window object, whose destructor undoes both steps. Size and fullscreen queries
 * ask SDL each time instead of caching, so they follow changes made by the user or the desktop.
 */
#include "engine/render/Window.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/SpriteBuilder.hpp"

namespace engine {

namespace {

// The window flags the renderer SDL will pick needs. A window made without them is destroyed
// and made again by SDL_CreateRenderer, a visible blink and a tenth of a second lost.
Uint32 FlagsForRenderer() {
    std::string driver;
    // A non-empty hint decides the driver; otherwise the first one in SDL's list is taken, since
    // SDL tries them in that order.
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint != nullptr && *hint != '\0') {
        driver = hint;
    } else {
        SDL_RendererInfo info;
        if (SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 && info.name != nullptr)
            driver = info.name;
    }
    // A prefix test, so that "opengles2" matches as well as "opengl". Names matching neither test,
    // such as "software", need no special flag.
    if (driver.rfind("opengl", 0) == 0) return SDL_WINDOW_OPENGL;
    if (driver == "metal") return SDL_WINDOW_METAL;
    return 0;
}

}  // namespace

// On failure this returns null with the reason in error; on success error is left untouched.
std::unique_ptr<Window> Window::Create(const Options& options, std::string& error) {
    // SDL 2.26 reads the window class from the environment when video starts, falling
    // back to the executable's name; a value the user exported still wins.
    setenv("SDL_VIDEO_X11_WMCLASS", "gearstorm", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "gearstorm", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Gearstorm");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // SDL counts subsystem starts, so this one must be paired with exactly one SDL_QuitSubSystem:
    // in the failure branch below, or in the destructor once a Window exists.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | FlagsForRenderer();
    flags |= options.isHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.isFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.width, options.size.height, flags);
    if (window == nullptr) {
        // The message is copied before the quit call, which may change SDL's error text.
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, options.minimumSize.width, options.minimumSize.height);
    // The constructor is private, so std::make_unique could not call it.
    auto out = std::unique_ptr<Window>(new Window(window));
    if (options.hasIcon) out->SetDrawnIcon();
    return out;
}

Window::~Window() {
    // The window must go before the video subsystem it belongs to.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

void Window::SetFullscreen(bool on) {
    if (on == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    }
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test covers
// both kinds of fullscreen.
bool Window::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

SizeI Window::size() const {
    SizeI s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

SizeI Window::pixelSize() const {
    SizeI s;
    SDL_GetWindowSizeInPixels(window_, &s.width, &s.height);
    return s;
}

Vector2 Window::PointsToPixels(Vector2 point) const {
    const SizeI points = size();
    const SizeI pixels = pixelSize();
    // Avoids dividing by zero. Otherwise, a 1280 x 720 window with 2560 x 1440 pixels maps (100,
    // 50) to (200, 100).
    if (points.width <= 0 || points.height <= 0) return point;
    return {point.x * static_cast<float>(pixels.width) / static_cast<float>(points.width),
            point.y * static_cast<float>(pixels.height) / static_cast<float>(points.height)};
}

// Paints the icon into a memory surface with a software renderer, so it needs no image file and no
// window renderer. If either cannot be created, the window simply keeps the icon it had.
void Window::SetDrawnIcon() {
    // A wheel on a dark tile, drawn with the game's own vector art path.
    constexpr int kSize = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface);
    if (painter == nullptr) {
        SDL_FreeSurface(surface);
        return;
    }
    // Starts fully transparent, so the area outside the rounded tile stays see-through.
    SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
    SDL_RenderClear(painter);
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);

    const Color ink{0.10f, 0.11f, 0.14f, 1.0f};
    const Color tyre{0.16f, 0.17f, 0.20f, 1.0f};
    const Color orange{0.98f, 0.55f, 0.12f, 1.0f};
    SpriteBuilder icon;
    icon.PixelSize(1.0f);
    icon.RoundedRect({32, 32}, {60, 60}, 12, 0, ShapeStyle::Filled(Color{0.20f, 0.24f, 0.32f, 1.0f}));
    icon.Circle({32, 32}, 22, ShapeStyle::Outlined(tyre, ink, 3));
    icon.Circle({32, 32}, 14, ShapeStyle::Outlined(orange, ink, 2));
    // The step is a third of a turn, 120 degrees. Each capsule passes through the centre from -d
    // to d, so three of them look like six spokes.
    for (int spoke = 0; spoke < 3; ++spoke) {
        const float a = static_cast<float>(spoke) * 2.0943951f;
        const Vector2 d{std::cos(a) * 13.0f, std::sin(a) * 13.0f};
        icon.Capsule(Vector2{32, 32} - d, Vector2{32, 32} + d, 1.6f, ShapeStyle::Filled(ink));
    }
    icon.Circle({32, 32}, 4, ShapeStyle::Outlined(orange, ink, 2));
    const Sprite sprite = icon.Build();

    std::vector<SDL_Vertex> vertices;
    vertices.reserve(sprite.mesh().vertices.size());
    // Unpacks 0xRRGGBBAA from the top byte down: 0xFA8C1FFF becomes 250, 140, 31, 255. Texture
    // coordinates stay zero because no texture is used.
    for (const Vertex& v : sprite.mesh().vertices) {
        vertices.push_back({{v.x, v.y},
                            {static_cast<Uint8>(v.rgba >> 24), static_cast<Uint8>(v.rgba >> 16),
                             static_cast<Uint8>(v.rgba >> 8), static_cast<Uint8>(v.rgba)},
                            {0, 0}});
    }
    SDL_RenderGeometry(painter, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       sprite.mesh().indices.data(), static_cast<int>(sprite.mesh().indices.size()));
    // Flushes the queued drawing into the surface before it is read as the icon.
    SDL_RenderPresent(painter);
    SDL_SetWindowIcon(window_, surface);
    // SDL keeps its own copy of the icon, so the surface can go; the renderer goes first because
    // it draws into that surface.
    SDL_DestroyRenderer(painter);
    SDL_FreeSurface(surface);
}

}  // namespace engine
