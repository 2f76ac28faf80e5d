/*
 * Draws the engine's triangles and text with SDL2, into a window or an off-screen surface, and
 * saves what was drawn as PNG. Vertices are moved to output pixels on the CPU in a staging buffer
 * that is reused between calls; with the software renderer, large opaque boxes in it become plain
 * fills. Fonts are looked up on another thread, and the first use of text collects the result
 * once, after which a null text cache means that text is unavailable. Draw blending is normally
 * on, and code that turns it off turns it back on before returning.
 */
#include "engine/render/SdlRenderer.hpp"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/FontLocator.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/Window.hpp"

namespace engine {

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Describes errno as it stands at the call, so it has to run before another system call can
// replace the value.
std::string SystemError() { return std::error_code(errno, std::generic_category()).message(); }

// Writes `bytes` to `path` through a temporary file renamed over it at the end, checking
// every step: a full disk then fails the save instead of leaving a cut-off image that
// was reported as saved, and an earlier file of that name survives a failed save.
std::string WriteWholeFile(const std::string& path, const std::vector<Uint8>& bytes) {
    // The temporary lies beside the target, because rename cannot move a file from one file system
    // to another.
    const std::string temporary = path + ".part";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temporary + ": " + SystemError();
    std::string error;
    size_t written = 0;
    while (written < bytes.size() && error.empty()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        // A signal arrived before anything was written; the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, since retrying without progress could loop forever. A
        // short write is normal: `written` advances and the next pass sends the rest.
        if (n <= 0) {
            error =
                "cannot write " + path + ": " + (n < 0 ? SystemError() : std::string("nothing was written"));
        } else {
            written += static_cast<size_t>(n);
        }
    }
    // Some file systems report a failed write only at close. The descriptor is closed after a
    // write error as well, but the first error is the one kept.
    if (close(fd) != 0 && error.empty()) error = "cannot write " + path + ": " + SystemError();
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = "cannot write " + path + ": " + SystemError();
    // Reached after a failed write, close or rename, so no partial file is left beside the target.
    if (!error.empty()) unlink(temporary.c_str());
    return error;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(Window& window, std::string& error) {
    // Linear filtering for text scaled between its rasterised size and the drawn one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        // Copied now, because the second attempt may overwrite SDL's error text and the final
        // message quotes both.
        const std::string accelerated = SDL_GetError();
        renderer = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE);
        if (renderer == nullptr) {
            error = "no renderer for the window (accelerated: " + accelerated +
                    "; software: " + SDL_GetError() + ")";
            return nullptr;
        }
        Log::Warning("no accelerated renderer (" + accelerated + "), drawing in software");
    }
    // The null target marks a window renderer: there is no surface for the destructor to free. The
    // constructor is private, which rules out make_unique.
    auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
    // Has to come before the object is handed out, as StartText takes its result from the future
    // set here.
    out->FindFonts();
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(SizeI size, std::string& error) {
    // SDL reads this hint when a texture is created, so it is set before there can be any text
    // textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Sizes below 1 are raised to 1, so a request for 0 x 720 gives a 1 x 720 image.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, std::max(size.width, 1), std::max(size.height, 1),
                                                         32, SDL_PIXELFORMAT_RGBA32);
    if (target == nullptr) {
        error = std::string("cannot make an off-screen image: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (renderer == nullptr) {
        error = std::string("no software renderer: ") + SDL_GetError();
        // No SdlRenderer owns the surface yet, so it is released here.
        SDL_FreeSurface(target);
        return nullptr;
    }
    auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, target));
    out->FindFonts();
    return out;
}

// Takes ownership of both pointers; the destructor releases them. The software flag is cached
// because each triangle batch tests it.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
    // Geometry without a texture uses the renderer's draw blend mode, so translucent triangles
    // depend on this setting.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    isSoftware_ = isSoftware();
}

// The order matters: the text cache was given the renderer and both fonts, so it goes first; fonts
// must close before SDL_ttf shuts down; and the software renderer draws into the surface, so the
// surface goes last.
SdlRenderer::~SdlRenderer() {
    // The future is still valid only if StartText has not collected it, that is, when no text was
    // ever used.
    if (fonts_.valid()) fonts_.wait();
    textCache_.reset();
    regular_.reset();
    bold_.reset();
    if (startedText_) TTF_Quit();
    SDL_DestroyRenderer(renderer_);
    if (target_ != nullptr) SDL_FreeSurface(target_);
}

void SdlRenderer::FindFonts() {
    // fontconfig reads its whole configuration and cache, tens of milliseconds that the
    // window's first frames need not wait for.
    fonts_ = std::async(std::launch::async, [] {
        // The lambda captures nothing, so the thread does not touch this object while it is in use
        // elsewhere.
        return FontFiles{FontLocator::Regular(), FontLocator::Bold()};
    });
}

// Runs its body once, waiting for the font lookup if that is still going. Each failure leaves
// textCache_ null, which is what drawing and measuring test, and puts the reason in textStatus_.
void SdlRenderer::StartText() {
    if (isTextStarted_) return;
    // Set before the work, so a failure is not retried: the future can be read only once, and a
    // second get() would be an error.
    isTextStarted_ = true;
    const FontFiles found = fonts_.get();
    if (TTF_Init() != 0) {
        textStatus_ = RenderStatus::Error(std::string("the font library did not start: ") + TTF_GetError());
        Log::Warning(textStatus_.message);
        return;
    }
    // Recorded before the early returns below, so TTF_Quit still matches this successful TTF_Init
    // when no font opens.
    startedText_ = true;
    const FontLocator::Match& regular = found.regular;
    if (!regular.found()) {
        textStatus_ = RenderStatus::Error(regular.error);
        Log::Warning("text will not be drawn: " + regular.error);
        return;
    }
    std::string error;
    regular_ = Font::Open(regular.path, error);
    if (regular_ == nullptr) {
        textStatus_ = RenderStatus::Error(error);
        Log::Warning("text will not be drawn: " + error);
        return;
    }
    const FontLocator::Match& bold = found.bold;
    // A missing bold face is not fatal: textStatus_ stays as it was and the cache receives a null
    // bold font.
    if (bold.found()) bold_ = Font::Open(bold.path, error);
    if (bold_ == nullptr)
        Log::Warning("bold text falls back to the regular face: " + (bold.found() ? error : bold.error));
    textCache_ = std::make_unique<TextCache>(renderer_, regular_.get(), bold_.get());
}

SizeI SdlRenderer::OutputSize() const {
    SizeI size;
    if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0) return {};
    return size;
}

std::string SdlRenderer::backendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return "unknown";
    return info.name;
}

// A failed query counts as not software, which sends triangles down the plain geometry path.
bool SdlRenderer::isSoftware() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool SdlRenderer::hasVsync() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void SdlRenderer::OnBeginFrame(Color clearColor) {
    // The clip of the previous frame is still set and would keep the fills below off the bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SizeI out = OutputSize();
    const RectF v = Viewport();
    const SDL_Rect view{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                        static_cast<int>(std::lround(v.w)), static_cast<int>(std::lround(v.h))};
    // Every pixel once: the viewport in the clear colour and only the bars in black, with
    // blending off (the software renderer blends even an opaque fill pixel by pixel).
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The clear colour's alpha is ignored; the background is always opaque.
    SDL_SetRenderDrawColor(renderer_, Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b),
                           255);
    // Without bars, one clear covers the output.
    if (view.x <= 0 && view.y <= 0 && view.w >= out.width && view.h >= out.height) {
        SDL_RenderClear(renderer_);
    } else {
        SDL_RenderFillRect(renderer_, &view);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Left and right bars take the full height, top and bottom only the span between them, so
        // none overlap. For a 2000 x 900 output the view is 200, 0, 1600 x 900: the side bars are
        // 200 wide, and the other two have no height and are skipped.
        const SDL_Rect bars[4] = {
            {0, 0, view.x, out.height},
            {view.x + view.w, 0, out.width - view.x - view.w, out.height},
            {view.x, 0, view.w, view.y},
            {view.x, view.y + view.h, view.w, out.height - view.y - view.h},
        };
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Keep world art that reaches past the 16:9 view off the bars.
    SDL_RenderSetClipRect(renderer_, &view);
}

void SdlRenderer::OnDrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    // Staged vertices keep their positions in the input, so the caller's indices work unchanged.
    // Resizing keeps the capacity from earlier batches.
    staging_.resize(vertices.size());
    const Affine2& m = view();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& out = staging_[i];
        out.position = {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty};
        // Colours are packed as 0xRRGGBBAA, and the casts keep the low byte: 0xFF8000C0 becomes
        // red 255, green 128, blue 0, alpha 192.
        out.color = {static_cast<Uint8>(v.rgba >> 24), static_cast<Uint8>(v.rgba >> 16),
                     static_cast<Uint8>(v.rgba >> 8), static_cast<Uint8>(v.rgba)};
        out.tex_coord = {0.0f, 0.0f};
    }
    if (!isSoftware_) {
        SDL_RenderGeometry(renderer_, nullptr, staging_.data(), static_cast<int>(staging_.size()),
                           indices.data(), static_cast<int>(indices.size()));
        return;
    }
    // SDL's software rasteriser blends every pixel of every triangle, an opaque backdrop
    // included, at about thirty times the cost of a plain fill. Opaque axis-aligned boxes
    // (two triangles of one colour) are filled as rectangles instead, in their place in
    // the paint order.
    const size_t count = indices.size();
    // Indices from runStart up to i are passed over but not yet drawn. They have to go out before
    // a box is filled, or the box would end up beneath triangles that come before it.
    size_t runStart = 0;
    SDL_FRect box;
    SDL_Color color;
    // A miss advances by one triangle, so a box may start at any triangle. With 15 indices and a
    // box at 3 to 8, the loop draws 0 to 2, fills the box, finds no box at 9, and leaves 9 to 14
    // for the call after it.
    for (size_t i = 0; i + 6 <= count;) {
        if (!OpaqueBox(indices.subspan(i, 6), box, color)) {
            i += 3;
            continue;
        }
        if (i > runStart) {
            SDL_RenderGeometry(renderer_, nullptr, staging_.data(), static_cast<int>(staging_.size()),
                               indices.data() + runStart, static_cast<int>(i - runStart));
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderFillRectF(renderer_, &box);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        i += 6;
        runStart = i;
    }
    // Draws what follows the last box, including a tail too short to test, or the whole batch when
    // no box was found.
    if (count > runStart) {
        SDL_RenderGeometry(renderer_, nullptr, staging_.data(), static_cast<int>(staging_.size()),
                           indices.data() + runStart, static_cast<int>(count - runStart));
    }
}

// Reads positions already in output pixels, so staging_ must hold the current batch and the six
// indices must be in range. `box` and `color` are written only when the result is true.
bool SdlRenderer::OpaqueBox(std::span<const int> six, SDL_FRect& box, SDL_Color& color) const {
    const SDL_Vertex& first = staging_[static_cast<size_t>(six[0])];
    if (first.color.a != 255) return false;
    // Collects the bounds of all six corners while checking that they share one opaque colour. The
    // area test that follows lets a 64 x 64 box through, being exactly 4096, and turns away boxes
    // with no width or height.
    float xs[2] = {first.position.x, first.position.x};
    float ys[2] = {first.position.y, first.position.y};
    for (const int index : six) {
        const SDL_Vertex& v = staging_[static_cast<size_t>(index)];
        if (v.color.r != first.color.r || v.color.g != first.color.g || v.color.b != first.color.b ||
            v.color.a != 255) {
            return false;
        }
        xs[0] = std::min(xs[0], v.position.x);
        xs[1] = std::max(xs[1], v.position.x);
        ys[0] = std::min(ys[0], v.position.y);
        ys[1] = std::max(ys[1], v.position.y);
    }
    // Small boxes are cheap either way; only large ones are worth a look.
    if ((xs[1] - xs[0]) * (ys[1] - ys[0]) < 4096.0f) return false;
    // Each triangle takes three corners of the box and leaves out one; together they
    // cover it exactly when they leave out opposite corners.
    int missing[2] = {-1, -1};
    for (int t = 0; t < 2; ++t) {
        bool seen[4] = {false, false, false, false};
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = staging_[static_cast<size_t>(six[t * 3 + k])];
            // Exact comparison works because the bounds were copied from these same positions. As
            // the box has a real area, a vertex cannot be on both the left and right edge, nor on
            // both top and bottom.
            const bool isLeft = v.position.x == xs[0];
            const bool isRight = v.position.x == xs[1];
            const bool isTop = v.position.y == ys[0];
            const bool isBottom = v.position.y == ys[1];
            // A vertex off the corners means a rotated or otherwise different shape, which has to
            // be drawn as triangles.
            if (!(isLeft || isRight) || !(isTop || isBottom)) return false;
            // Numbers the corners 0 top left, 1 top right, 2 bottom left, 3 bottom right, so
            // opposite corners add up to 3.
            const int corner = (isRight ? 1 : 0) + (isBottom ? 2 : 0);
            // A corner used twice makes a triangle without area, which cannot cover half of the
            // box.
            if (seen[corner]) return false;
            seen[corner] = true;
        }
        for (int c = 0; c < 4; ++c) {
            if (!seen[c]) missing[t] = c;
        }
    }
    // Triangles 0 1 3 and 0 3 2 leave out 2 and 1, sum 3, and fill the box. If they left out 0 and
    // 1 they would overlap and leave a gap, and the sum of 1 rejects them.
    if (missing[0] + missing[1] != 3 || missing[0] == missing[1]) return false;
    box = {xs[0], ys[0], xs[1] - xs[0], ys[1] - ys[0]};
    color = first.color;
    return true;
}

// The texture's own colours are multiplied by `color`. Both modulations are set on each call
// because they stay on the texture, and one fill texture serves for shadow and text in turn.
void SdlRenderer::DrawTexture(SDL_Texture* texture, const SDL_FRect& dest, Color color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
    SDL_RenderCopyF(renderer_, texture, nullptr, &dest);
}

void SdlRenderer::OnDrawText(std::string_view text, Vector2 position, const TextStyle& style) {
    StartText();
    if (textCache_ == nullptr) return;
    const float pixels = style.size * pixelsPerUnit();
    // Text less than a pixel high is skipped before it costs a cache entry.
    if (pixels < 1.0f) return;
    const int quantized = TextCache::QuantizePixels(pixels);
    // Glyphs are rasterised at the quantized size and stretched to the exact one. If 30 pixels
    // quantize to 32, the texture is drawn at 0.9375 of its size.
    const float scale = pixels / static_cast<float>(quantized);
    // The width is divided by the scale because the outline is rasterised first and scaled later.
    // Any positive width gives at least one raster pixel, so thin outlines do not vanish.
    const int outline =
        style.outlineWidth > 0.0f
            ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * pixelsPerUnit() / scale)))
            : 0;
    const TextCache::Entry& e = textCache_->Get(text, quantized, style.bold, outline, style.align);
    if (e.fill == nullptr) return;

    const float w = static_cast<float>(e.fillSize.width) * scale;
    const float h = static_cast<float>(e.fillSize.height) * scale;
    // Only the anchor goes through the view. The box is laid out in output pixels, so text stays
    // upright in a y-up world view; a centred text 200 wide with its anchor at 1000 starts at 900.
    const Vector2 anchor = view().Apply(position);
    float x = anchor.x;
    if (style.align == TextAlign::Center) x -= w * 0.5f;
    if (style.align == TextAlign::Right) x -= w;
    float y = anchor.y;
    if (style.baseline == TextBaseline::Middle) y -= h * 0.5f;
    if (style.baseline == TextBaseline::Bottom) y -= h;
    // Whole pixels keep unscaled glyphs crisp.
    if (std::fabs(scale - 1.0f) < 1e-3f) {
        x = std::round(x);
        y = std::round(y);
    }

    // Shadow, outline and fill are painted in that order, each over the one before. The offset is
    // scaled but not turned by the view, so a positive y moves the shadow down the screen in a
    // world view too.
    if (style.shadowOffset.x != 0.0f || style.shadowOffset.y != 0.0f) {
        const float k = pixelsPerUnit();
        DrawTexture(e.fill, {x + style.shadowOffset.x * k, y + style.shadowOffset.y * k, w, h},
                    style.shadowColor);
    }
    if (e.outline != nullptr) {
        // The outline texture is larger than the fill by this margin, so it starts that far up and
        // left to stay centred behind it.
        const float o = static_cast<float>(e.outlinePixels) * scale;
        DrawTexture(e.outline,
                    {x - o, y - o, static_cast<float>(e.outlineSize.width) * scale,
                     static_cast<float>(e.outlineSize.height) * scale},
                    style.outlineColor);
    }
    DrawTexture(e.fill, {x, y, w, h}, style.color);
}

Vector2 SdlRenderer::MeasureText(std::string_view text, float size, bool bold) {
    StartText();
    // Without fonts the size is estimated, so layout code still gets usable numbers.
    if (textCache_ == nullptr || text.empty() || size <= 0.0f) return NullRenderer::EstimateText(text, size);
    // Measured at the size canvas text of this size is drawn at, so HUD layout matches
    // the glyphs on screen.
    const float scale = CanvasScale() > 0.0f ? CanvasScale() : 1.0f;
    // The floor of 4 pixels applies to rasterising only; the result is still scaled to the
    // requested size below.
    const float pixels = std::max(size * scale, 4.0f);
    const int quantized = TextCache::QuantizePixels(pixels);
    const SizeI box = textCache_->Measure(text, quantized, bold);
    // Turns raster pixels back into the caller's units. Size 36 at a canvas scale of 5/6 is 30
    // pixels; if that quantizes to 32, a box 160 wide measures 160 * 36 / 32 = 180 units.
    const float unitsPerRasterPixel = size / static_cast<float>(quantized);
    return {static_cast<float>(box.width) * unitsPerRasterPixel,
            static_cast<float>(box.height) * unitsPerRasterPixel};
}

void SdlRenderer::OnPresent() { SDL_RenderPresent(renderer_); }

void SdlRenderer::OnSetClip(const RectF* pixels) {
    // Never past the viewport: the bars stay black whatever is clipped inside.
    const RectF v = Viewport();
    float x0 = v.x;
    float y0 = v.y;
    float x1 = v.x + v.w;
    float y1 = v.y + v.h;
    // With null, the clip returns to the whole viewport, as OnBeginFrame left it, rather than
    // being switched off.
    if (pixels != nullptr) {
        x0 = std::max(x0, pixels->x);
        y0 = std::max(y0, pixels->y);
        x1 = std::min(x1, pixels->x + pixels->w);
        y1 = std::min(y1, pixels->y + pixels->h);
    }
    // Edges are rounded, not the size, so clips that share an edge meet without a gap: 10.4 to
    // 20.6 becomes 10 to 21, a width of 11.
    const int left = static_cast<int>(std::lround(x0));
    const int top = static_cast<int>(std::lround(y0));
    // A clip wholly outside the viewport has its right edge left of its left one, or its bottom
    // above its top; the size then becomes zero instead of negative.
    const SDL_Rect clip{left, top, std::max(0, static_cast<int>(std::lround(x1)) - left),
                        std::max(0, static_cast<int>(std::lround(y1)) - top)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

RenderStatus SdlRenderer::ReadPixels(std::vector<uint32_t>& pixels, SizeI& size) {
    size = OutputSize();
    if (size.width <= 0 || size.height <= 0) return RenderStatus::Error("the output has no pixels");
    // The factors are widened before multiplying, so a large output does not overflow int.
    std::vector<Uint8> bytes(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    const int rc =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, bytes.data(), size.width * 4);
    if (rc != 0) return RenderStatus::Error(std::string("cannot read the drawn frame: ") + SDL_GetError());
    pixels.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Uint8* p = &bytes[i * 4];
        // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, and the
        // shifts build the same number everywhere: 16, 32, 48 gives 0x102030FF. Alpha is set to
        // opaque whatever the target held.
        pixels[i] = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                    (static_cast<uint32_t>(p[2]) << 8) | 0xFFu;
    }
    return RenderStatus::Ok();
}

RenderStatus SdlRenderer::Screenshot(const std::string& path) {
    std::vector<uint32_t> pixels;
    SizeI size;
    RenderStatus read = ReadPixels(pixels, size);
    // Returning here leaves the disk untouched when there is no frame to save.
    if (!read) return read;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code is not examined: if the folder is still missing, creating the temporary file
    // fails and that error is reported.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return RenderStatus::Error(std::string("cannot make the image: ") + SDL_GetError());
    for (int y = 0; y < size.height; ++y) {
        // Rows are found through the pitch, since SDL may pad them beyond width * 4 bytes.
        auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < size.width; ++x) {
            const uint32_t c =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(size.width) + static_cast<size_t>(x)];
            row[x * 4 + 0] = static_cast<Uint8>(c >> 24);
            row[x * 4 + 1] = static_cast<Uint8>(c >> 16);
            row[x * 4 + 2] = static_cast<Uint8>(c >> 8);
            row[x * 4 + 3] = 255;
        }
    }
    // Encoded in memory first: SDL_image does not report a write that ran out of disk.
    // Stored deflate blocks bound the size from above, so the buffer cannot overflow.
    std::vector<Uint8> png(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4 +
                           static_cast<size_t>(size.height) * 8 + (1u << 16));
    SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The 0 keeps SDL_image from closing the stream, whose position is needed next.
    const int rc = memory != nullptr ? IMG_SavePNG_RW(surface, memory, 0) : -1;
    // The position after encoding is the PNG's length, and it has to be read before the stream is
    // closed.
    const Sint64 length = memory != nullptr ? SDL_RWtell(memory) : -1;
    if (memory != nullptr) SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    if (rc != 0 || length <= 0)
        return RenderStatus::Error("cannot encode the image for " + path + ": " + IMG_GetError());
    // Drops the unused end of the buffer, so that only encoded bytes reach the file.
    png.resize(static_cast<size_t>(length));
    if (std::string error = WriteWholeFile(path, png); !error.empty()) return RenderStatus::Error(error);
    return RenderStatus::Ok();
}

}  // namespace engine
