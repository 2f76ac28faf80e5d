#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.hpp"
#include "engine/render/SizeI.hpp"

struct SDL_Window;

namespace engine {

// The game's desktop window: resizable, high-DPI aware (draw with the renderer's pixel
// size, not the window's point size), fullscreen on the desktop resolution when asked.
// Creating it starts SDL's video subsystem; the X11/Wayland window class is "gearstorm"
// unless SDL_VIDEO_X11_WMCLASS / SDL_VIDEO_WAYLAND_WMCLASS say otherwise.
class Window {
public:
    struct Options {
        std::string title = "Gearstorm";
        SizeI size{1280, 720};
        SizeI minimumSize{640, 360};
        bool isFullscreen = false;
        bool isHidden = false;
        bool hasIcon = true;
    };

    static std::unique_ptr<Window> Create(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    uint32_t id() const;

    void SetFullscreen(bool on);
    bool isFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!isFullscreen()); }
    void SetTitle(const std::string& title);

    // Window points, what mouse and touch events report.
    SizeI size() const;
    // Drawable pixels; larger than size() on high-DPI screens.
    SizeI pixelSize() const;
    // Mouse coordinates (points) to drawable pixels, for Camera::ScreenToWorld.
    Vector2 PointsToPixels(Vector2 point) const;

private:
    explicit Window(SDL_Window* window) : window_(window) {}
    void SetDrawnIcon();

    SDL_Window* window_;
};

}  // namespace engine
