/*
 * Opens a TrueType face through SDL_ttf and measures or renders UTF-8 text with it. One font
 * handle serves all sizes, so LineHeight, Measure and Render first call Use, which changes size or
 * outline only when it differs from the last one set. SDL_ttf has to be started before Open.
 */
#include "engine/render/Font.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {
constexpr int kOpenSize = 16;
}

std::unique_ptr<Font> Font::Open(const std::string& path, std::string& error) {
    if (TTF_WasInit() == 0) {
        error = "the font library is not started";
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), kOpenSize);
    if (font == nullptr) {
        error = "cannot open font \"" + path + "\": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    auto out = std::unique_ptr<Font>(new Font(font, path));
    out->pixelSize_ = kOpenSize;
    return out;
}

Font::~Font() {
    // After the library has shut down the handle can no longer be closed, so it is left alone.
    if (font_ != nullptr && TTF_WasInit() != 0) TTF_CloseFont(font_);
}

void Font::Use(int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (pixelSize != pixelSize_) {
        TTF_SetFontSize(font_, pixelSize);
        pixelSize_ = pixelSize;
    }
    if (outline != outline_) {
        TTF_SetFontOutline(font_, outline);
        outline_ = outline;
    }
}

const char* Font::Terminated(std::string_view text) {
    // The C functions need a terminating zero, which a string_view may lack. The pointer holds
    // only until the next call overwrites scratch_.
    scratch_.assign(text.data(), text.size());
    return scratch_.c_str();
}

int Font::LineHeight(int pixelSize) {
    Use(pixelSize, 0);
    return TTF_FontHeight(font_);
}

SizeI Font::Measure(std::string_view text, int pixelSize) {
    Use(pixelSize, 0);
    SizeI box{0, 0};
    const int lineHeight = TTF_FontLineSkip(font_);
    size_t start = 0;
    int lines = 0;
    // With <=, a trailing newline counts as one more empty line, and empty text still measures one
    // line high.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        int w = 0;
        int h = 0;
        if (end > start) TTF_SizeUTF8(font_, Terminated(text.substr(start, end - start)), &w, &h);
        box.width = std::max(box.width, w);
        ++lines;
        start = end + 1;
    }
    // With a line skip of 20 and a font height of 18, three lines are 18 + 2 * 20 = 58 high.
    box.height = lines > 0 ? TTF_FontHeight(font_) + (lines - 1) * lineHeight : 0;
    return box;
}

SDL_Surface* Font::Render(std::string_view text, int pixelSize, int outline, TextAlign align) {
    Use(pixelSize, outline);
    const SDL_Color white{255, 255, 255, 255};
    const char* terminated = Terminated(text);
    if (text.find('\n') == std::string_view::npos) return TTF_RenderUTF8_Blended(font_, terminated, white);
    TTF_SetFontWrappedAlign(font_, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                : TTF_WRAPPED_ALIGN_RIGHT);
    // A wrap width of 0 breaks lines only at newlines.
    return TTF_RenderUTF8_Blended_Wrapped(font_, terminated, white, 0);
}

}  // namespace engine
