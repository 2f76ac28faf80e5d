#pragma once

#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SizeI.hpp"
#include "engine/render/TextStyle.hpp"

namespace engine {

// One face of a TrueType font (SDL2_ttf), resized on demand: sizes are in pixels.
class Font {
public:
    static std::unique_ptr<Font> Open(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    int LineHeight(int pixelSize);
    // The box of the rendered text (every line of it).
    SizeI Measure(std::string_view text, int pixelSize);
    // White glyphs on transparent, `outline` pixels fatter when non-zero; lines split at
    // '\n' and aligned by `align`. The caller frees the surface; null on failure.
    SDL_Surface* Render(std::string_view text, int pixelSize, int outline, TextAlign align);

private:
    Font(TTF_Font* font, std::string path) : font_(font), path_(std::move(path)) {}
    void Use(int pixelSize, int outline);
    const char* Terminated(std::string_view text);

    TTF_Font* font_;
    std::string path_;
    int pixelSize_ = 0;
    int outline_ = 0;
    std::string scratch_;
};

}  // namespace engine
