#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Affine2.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/RenderCounters.hpp"
#include "engine/render/RenderStatus.hpp"
#include "engine/render/SizeI.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/render/Vertex.hpp"

namespace engine {

class Camera;

// A drawing back end. It knows triangles and text only; lines, circles and sprites are
// tessellated into triangles before they get here (Tessellator, DrawList).
//
// Coordinates are in the current view: world units through a camera (y up) or canvas
// units of the 1920 x 1080 reference (origin top left, y down), both mapped into the
// letterboxed 16:9 viewport of the output. A frame is
//   BeginFrame, SetWorldView / SetCanvasView + DrawTriangles / DrawText ..., Present.
// Screenshot reads what has been drawn, so it goes after drawing and before Present.
class Renderer {
public:
    static constexpr float kCanvasWidth = 1920.0f;
    static constexpr float kCanvasHeight = 1080.0f;
    static constexpr float kAspect = 16.0f / 9.0f;

    virtual ~Renderer() = default;

    // Clears the whole output to black (the bars) and the viewport to `clearColor`.
    void BeginFrame(Color clearColor);
    void SetWorldView(const Camera& camera);
    void SetCanvasView();
    // Any other mapping from view units to output pixels.
    void SetView(const Affine2& toPixels, float pixelsPerUnit);
    // Limits drawing to `rect`, in units of the current view (axis-aligned there), until
    // cleared with nullptr; BeginFrame clears it. Changing the view keeps the pixels clipped.
    void SetClip(const RectF* rect);
    bool hasClip() const { return hasClip_; }
    // The clip in output pixels, when there is one.
    const RectF& clipPixels() const { return clipPixels_; }
    // Indices refer into `vertices`.
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices);
    // `position` is the anchor the style's align and baseline refer to.
    void DrawText(std::string_view text, Vector2 position, const TextStyle& style);
    void Present();

    // Width and height of a single line at font size `size`, in the same units.
    virtual Vector2 MeasureText(std::string_view text, float size, bool bold) = 0;
    // PNG of the output as drawn so far.
    virtual RenderStatus Screenshot(const std::string& path) = 0;
    // Drawable pixels (not window points on high-DPI screens).
    virtual SizeI OutputSize() const = 0;

    // The largest 16:9 rectangle centred in `output`.
    static RectF Letterbox(SizeI output);
    RectF Viewport() const { return Letterbox(OutputSize()); }
    float CanvasScale() const { return Viewport().w / kCanvasWidth; }
    Vector2 CanvasToScreen(Vector2 canvas) const;
    Vector2 ScreenToCanvas(Vector2 pixel) const;

    const Affine2& view() const { return view_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const RenderCounters& counters() const { return counters_; }

protected:
    virtual void OnBeginFrame(Color clearColor) = 0;
    virtual void OnDrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    virtual void OnDrawText(std::string_view text, Vector2 position, const TextStyle& style) = 0;
    virtual void OnPresent() = 0;
    // `pixels` is null when clipping ends.
    virtual void OnSetClip(const RectF* pixels) {}

private:
    Affine2 view_;
    float pixelsPerUnit_ = 1.0f;
    RenderCounters counters_;
    bool hasClip_ = false;
    RectF clipPixels_;
};

}  // namespace engine
