/*
 * Holds the state that does not depend on a back end (the view transform, the clip in output
 * pixels, the frame's counters) and passes the drawing on to the On... hooks a subclass
 * implements. Set the view before a clip, text or triangles, since they are read through the view
 * current at that moment. The letterbox maths at the end is the common base for the canvas view
 * and the conversions between canvas and screen.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"

namespace engine {

void Renderer::BeginFrame(Color clearColor) {
    counters_ = {};
    hasClip_ = false;
    clipPixels_ = {};
    OnBeginFrame(clearColor);
}

void Renderer::SetClip(const RectF* rect) {
    if (rect == nullptr) {
        if (!hasClip_) return;
        hasClip_ = false;
        clipPixels_ = {};
        OnSetClip(nullptr);
        return;
    }
    // A y-up view swaps top and bottom, so the corners are sorted again after mapping to keep
    // width and height from going negative.
    const Vector2 a = view_.Apply({rect->x, rect->y});
    const Vector2 b = view_.Apply({rect->x + rect->w, rect->y + rect->h});
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    hasClip_ = true;
    clipPixels_ = {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
    OnSetClip(&clipPixels_);
}

void Renderer::SetWorldView(const Camera& camera) {
    const RectF viewport = Viewport();
    SetView(camera.WorldToPixelMatrix(viewport), camera.PixelsPerUnit(viewport));
}

void Renderer::SetCanvasView() {
    const RectF viewport = Viewport();
    const float s = viewport.w / kCanvasWidth;
    SetView(Affine2{s, 0.0f, 0.0f, s, viewport.x, viewport.y}, s);
}

void Renderer::SetView(const Affine2& toPixels, float pixelsPerUnit) {
    view_ = toPixels;
    pixelsPerUnit_ = pixelsPerUnit;
}

void Renderer::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (indices.empty()) return;
    ++counters_.drawCalls;
    counters_.triangles += static_cast<int>(indices.size() / 3);
    counters_.vertices += static_cast<int>(vertices.size());
    OnDrawTriangles(vertices, indices);
}

void Renderer::DrawText(std::string_view text, Vector2 position, const TextStyle& style) {
    if (text.empty() || style.size <= 0.0f) return;
    ++counters_.texts;
    OnDrawText(text, position, style);
}

void Renderer::Present() { OnPresent(); }

RectF Renderer::Letterbox(SizeI output) {
    const float w = static_cast<float>(output.width);
    const float h = static_cast<float>(output.height);
    if (w <= 0.0f || h <= 0.0f) return {};
    // A 2000 x 900 output is wider than 16:9, so the viewport is 1600 x 900 with bars of 200 at
    // the left and right.
    if (w / h > kAspect) {
        const float vw = h * kAspect;
        return {(w - vw) * 0.5f, 0.0f, vw, h};
    }
    const float vh = w / kAspect;
    return {0.0f, (h - vh) * 0.5f, w, vh};
}

Vector2 Renderer::CanvasToScreen(Vector2 canvas) const {
    const RectF viewport = Viewport();
    const float s = viewport.w / kCanvasWidth;
    return {viewport.x + canvas.x * s, viewport.y + canvas.y * s};
}

Vector2 Renderer::ScreenToCanvas(Vector2 pixel) const {
    const RectF viewport = Viewport();
    // An output without pixels has a viewport width of zero; the scale of 1 avoids dividing by it.
    const float s = viewport.w > 0.0f ? viewport.w / kCanvasWidth : 1.0f;
    return {(pixel.x - viewport.x) / s, (pixel.y - viewport.y) / s};
}

}  // namespace engine
