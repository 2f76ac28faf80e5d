#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/render/FontLocator.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class Font;
class TextCache;
class Window;

// The SDL2 back end: triangles through SDL_RenderGeometry, text through SDL2_ttf
// textures (TextCache), PNG screenshots through SDL2_image.
class SdlRenderer : public Renderer {
public:
    // For a window: hardware accelerated with vsync, or SDL's software renderer when no
    // accelerated one opens. Null with `error` set when neither does.
    static std::unique_ptr<SdlRenderer> Create(Window& window, std::string& error);
    // Draws into an off-screen image of `size` with the software renderer; needs no
    // display (tests, thumbnails).
    static std::unique_ptr<SdlRenderer> CreateOffscreen(SizeI size, std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SizeI OutputSize() const override;
    Vector2 MeasureText(std::string_view text, float size, bool bold) override;
    RenderStatus Screenshot(const std::string& path) override;
    // The output as drawn so far, one 0xRRGGBBAA value per pixel, rows top to bottom.
    RenderStatus ReadPixels(std::vector<uint32_t>& pixels, SizeI& size);

    SDL_Renderer* handle() const { return renderer_; }
    // "opengl", "software", ...
    std::string backendName() const;
    bool isSoftware() const;
    bool hasVsync() const;
    // Whether the fonts were found; text is skipped (and measured by estimate) when not.
    // The fonts are looked up on a thread of their own from Create on, so the first frames
    // need not wait for fontconfig; the first text drawn or measured (or these) waits.
    const RenderStatus& textStatus() {
        StartText();
        return textStatus_;
    }
    TextCache* textCache() {
        StartText();
        return textCache_.get();
    }

protected:
    void OnBeginFrame(Color clearColor) override;
    void OnDrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void OnDrawText(std::string_view text, Vector2 position, const TextStyle& style) override;
    void OnPresent() override;
    void OnSetClip(const RectF* pixels) override;

private:
    struct FontFiles {
        FontLocator::Match regular;
        FontLocator::Match bold;
    };
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    void FindFonts();
    void StartText();
    void DrawTexture(SDL_Texture* texture, const SDL_FRect& dest, Color color);
    // Six indices into staging_ that make one opaque axis-aligned box of one colour.
    bool OpaqueBox(std::span<const int> six, SDL_FRect& box, SDL_Color& color) const;

    SDL_Renderer* renderer_;
    SDL_Surface* target_;  // the off-screen image, when there is no window
    bool isSoftware_ = false;
    std::future<FontFiles> fonts_;
    bool isTextStarted_ = false;
    bool startedText_ = false;
    RenderStatus textStatus_;
    std::unique_ptr<Font> regular_;
    std::unique_ptr<Font> bold_;
    std::unique_ptr<TextCache> textCache_;
    std::vector<SDL_Vertex> staging_;
};

}  // namespace engine
