/*
 * Keeps the scene's registered canvases, focus scopes and selectables, and turns them into a drawn
 * UI. FrameStart attaches the overlay, refreshes the pixel mapping and runs the router; the
 * overlay later calls Paint, which lays out, sorts and draws the canvases and then the focus ring.
 * Pointer mapping and drawing scale come from the same letterbox, so they agree. Paint clears the
 * two dirty flags held here, which isDirty combines with the state of the canvases.
 */
#include "engine/ui/UISystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UIGeometry.hpp"

namespace engine {

UISystem::UISystem(Scene& scene) : scene_(scene), router_(*this) {
    canvases_.reserve(16);
    selectables_.reserve(64);
}

// Systems end together with their scene, after every object: the render system's overlay
// is never called again, so it is left in place.
UISystem::~UISystem() = default;

const Time& UISystem::time() const { return scene_.time; }

Input* UISystem::input() const { return scene_.GetSystem<Input>(); }

// --- the window -------------------------------------------------------------------------------

SizeI UISystem::outputSize() const {
    // The sources are tried in order of authority: the renderer's real output, a size set by hand,
    // the input's window, and at last the canvas's own size.
    if (renderer_ != nullptr) return renderer_->OutputSize();
    if (outputSize_.width > 0 && outputSize_.height > 0) return outputSize_;
    if (const Input* in = input()) {
        const Vector2 w = in->windowSize();
        return {static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
    }
    return {static_cast<int>(Renderer::kCanvasWidth), static_cast<int>(Renderer::kCanvasHeight)};
}

RectF UISystem::viewport() const { return Renderer::Letterbox(outputSize()); }

float UISystem::canvasScale() const {
    const RectF v = viewport();
    // An empty viewport falls back to 1, so the result can be used as a divisor.
    return v.w > 0.0f ? v.w / Renderer::kCanvasWidth : 1.0f;
}

// Works in two steps: window points become output pixels, then the letterbox offset is taken off
// and the scale divided out. With a window 800 points wide on a 1600 pixel output, x = 100 is
// pixel 200; if the viewport starts at 40 with scale 2, that is canvas x (200 - 40) / 2 = 80.
Vector2 UISystem::WindowToCanvas(Vector2 point) const {
    const SizeI out = outputSize();
    Vector2 pixel = point;
    if (const Input* in = input()) {
        // Mouse and touch come in window points; the output may have more pixels.
        const Vector2 w = in->windowSize();
        if (w.x > 0.0f && w.y > 0.0f) {
            pixel = {point.x * static_cast<float>(out.width) / w.x,
                     point.y * static_cast<float>(out.height) / w.y};
        }
    }
    const RectF v = Renderer::Letterbox(out);
    const float s = v.w > 0.0f ? v.w / Renderer::kCanvasWidth : 1.0f;
    return {(pixel.x - v.x) / s, (pixel.y - v.y) / s};
}

// Runs the steps of WindowToCanvas backwards: scale and letterbox offset first, then pixels to
// window points.
Vector2 UISystem::CanvasToWindow(Vector2 canvas) const {
    const SizeI out = outputSize();
    const RectF v = Renderer::Letterbox(out);
    const float s = v.w > 0.0f ? v.w / Renderer::kCanvasWidth : 1.0f;
    Vector2 pixel{v.x + canvas.x * s, v.y + canvas.y * s};
    if (const Input* in = input()) {
        const Vector2 w = in->windowSize();
        if (out.width > 0 && out.height > 0) {
            pixel = {pixel.x * w.x / static_cast<float>(out.width),
                     pixel.y * w.y / static_cast<float>(out.height)};
        }
    }
    return pixel;
}

// Runs from both FrameStart and Paint, so an output resized between the two is noticed before
// anything is drawn. A scale of 2 gives a pixel size of 0.5 canvas units.
void UISystem::UpdateMapping() {
    const float scale = canvasScale();
    const float size = scale > 0.0f ? 1.0f / scale : 1.0f;
    if (size == pixelSize_) return;
    // Curves, soft edges and text raster sizes follow the pixels; everything redraws.
    pixelSize_ = size;
    for (Canvas* c : canvases_) c->MarkPaintDirty();
    isOverlayDirty_ = true;
}

Vector2 UISystem::MeasureText(std::string_view text, float size, bool bold) {
    // A game ending may close its window before its scene; the last callbacks of a
    // teardown must not reach a renderer that is gone.
    if (renderer_ != nullptr && !scene_.isTearingDown()) return renderer_->MeasureText(text, size, bold);
    // The estimate takes no weight, so bold and regular text measure the same here.
    return NullRenderer::EstimateText(text, size);
}

// --- registry -----------------------------------------------------------------------------------

void UISystem::Register(Canvas* canvas) {
    // A second registration changes nothing: the canvas keeps its place and its first enable
    // order.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    // A canvas that was unregistered and comes back gets a new, higher number, so it then draws
    // above its equals in sort order.
    canvas->enableOrder_ = nextEnableOrder_++;
    canvases_.push_back(canvas);
    isOrderDirty_ = true;
}

void UISystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
    // The sorted list holds plain pointers from the last paint, so the canvas must leave it as
    // well as the registry.
    std::erase(sorted_, canvas);
    isOrderDirty_ = true;
}

void UISystem::Register(FocusScope* scope) {
    if (std::find(scopes_.begin(), scopes_.end(), scope) == scopes_.end()) scopes_.push_back(scope);
}

void UISystem::Unregister(FocusScope* scope) {
    std::erase(scopes_, scope);
    router_.Forget(scope);
}

void UISystem::Register(Selectable* selectable) {
    if (std::find(selectables_.begin(), selectables_.end(), selectable) == selectables_.end()) {
        selectables_.push_back(selectable);
    }
}

void UISystem::Unregister(Selectable* selectable) {
    std::erase(selectables_, selectable);
    // Leaving the list is not enough: the router can still hold this widget as the focused one,
    // and PaintFocusRing would follow that pointer.
    router_.Forget(selectable);
}

void UISystem::SetOverlayOrder(int order) {
    if (order == overlayOrder_) return;
    overlayOrder_ = order;
    // The order is handed over when the overlay is added, so an attached overlay is removed and
    // added again. Zeroing the handle is what lets AttachOverlay do its work.
    if (overlayHandle_ != 0) {
        if (auto* render = scene_.GetSystem<RenderSystem>()) render->RemoveOverlay(overlayHandle_);
        overlayHandle_ = 0;
    }
    AttachOverlay();
}

// A handle of 0 means not attached. FrameStart calls this every frame, so a render system that is
// added later is still picked up.
void UISystem::AttachOverlay() {
    if (overlayHandle_ != 0) return;
    auto* render = scene_.GetSystem<RenderSystem>();
    if (render == nullptr) return;
    overlayHandle_ =
        render->AddOverlay([this](CanvasPainter& painter) { Paint(painter.list()); }, overlayOrder_);
}

void UISystem::EnsureLayout() {
    for (Canvas* c : canvases_) {
        if (c->isRoot()) c->EnsureLayout();
    }
}

void UISystem::SortCanvases() {
    sorted_.clear();
    for (Canvas* c : canvases_) {
        if (c->isSorting()) sorted_.push_back(c);
    }
    // Enable orders are unique, so a plain sort is stable and needs no buffer.
    std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        // Lower sort orders come first and so lie underneath; on a tie the canvas enabled later
        // lies on top. Written as (sort, enable), the canvases (0,3), (1,1), (0,2) end up as
        // (0,2), (0,3), (1,1).
        if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
        return a->enableOrder() < b->enableOrder();
    });
}

// --- the frame -----------------------------------------------------------------------------------

void UISystem::FrameStart() {
    AttachOverlay();
    UpdateMapping();
    router_.Process();
}

bool UISystem::isDirty() const {
    if (isOrderDirty_ || isOverlayDirty_) return true;
    for (const Canvas* c : canvases_) {
        if (c->isDirty()) return true;
        // A changed hierarchy below a root counts even when the canvas does not report itself
        // dirty.
        if (c->isRoot() && c->isHierarchyChanged()) return true;
    }
    return false;
}

void UISystem::Paint(DrawList& list) {
    // The mapping goes first because it may mark canvases for repainting, and layout goes before
    // painting so that widgets draw at their current rectangles.
    UpdateMapping();
    EnsureLayout();
    // The set of sorting canvases can change without an enable (a parent moved).
    SortCanvases();
    isOrderDirty_ = false;
    // The caller's space is put back at the end, so whatever it adds to the list next is not
    // affected.
    const RenderSpace space = list.space();
    list.SetSpace(RenderSpace::Canvas);
    for (Canvas* c : sorted_) c->Paint(*this, list);
    PaintFocusRing(list);
    list.SetSpace(space);
    isOverlayDirty_ = false;
    ++paintCount_;
}

void UISystem::PaintFocusRing(DrawList& list) {
    Selectable* focused = router_.focused();
    if (focused == nullptr || !focused->isActiveAndEnabled()) return;
    // Widgets whose own outline shows the focus need no ring.
    const Graphic* target = focused->targetGraphic();
    // Both conditions must hold. A widget without a target graphic, or whose graphic is not an
    // Image, still gets the ring.
    if (focused->looks().isFocusOutline && dynamic_cast<const Image*>(target) != nullptr) return;
    const RectTransform* rt = focused->rectTransform();
    const RectF r = rt->drawnRect();
    const float pad = theme_.focusPadding;
    // With a padding of 6, a 200 by 80 widget at (100, 50) gets a 212 by 92 ring at (94, 44).
    const RectF ring{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
    // The cut ring is kept between paints and rebuilt when its rectangle differs or no mesh exists
    // yet.
    if (!(ring == ringRect_) || ringMesh_.isEmpty()) {
        ringRect_ = ring;
        ringMesh_.Clear();
        Shape s;
        s.type = ShapeType::RoundedRect;
        s.center = ring.Center();
        s.size = {ring.w, ring.h};
        // The corner radius stops at half the shorter side: a ring 40 high gets 20 rather than the
        // default theme's 26.
        s.radius = std::min(theme_.buttonRadius, std::min(ring.w, ring.h) * 0.5f);
        s.style = ShapeStyle::OutlineOnly(theme_.focus, theme_.focusWidth);
        tessellator_.SetPixelSize(pixelSize_);
        tessellator_.AddShape(ringMesh_, s);
    }
    const RectF clip = rt->clipRect();
    // The ring is cut by the same clip as its widget, and the clip is dropped afterwards so that
    // later drawing is not cut too.
    list.SetClip(rt->isClipped() ? &clip : nullptr);
    Mesh& out = list.mesh();
    // Taken before the vertices are appended, because the ring's own indices count from 0: with a
    // base of 120, index 3 becomes 123.
    const int base = out.NextIndex();
    out.vertices.insert(out.vertices.end(), ringMesh_.vertices.begin(), ringMesh_.vertices.end());
    for (const int i : ringMesh_.indices) out.indices.push_back(base + i);
    list.SetClip(nullptr);
}

// --- inline icons ------------------------------------------------------------------------------------

void UISystem::SetInlineSprite(int index, const Sprite* sprite, Color tint) {
    if (index < 0) return;
    // The table grows to fit the index, and the entries in between have no sprite and draw as the
    // coin. Only the pointer is stored, so the sprite must outlive its use here.
    if (static_cast<size_t>(index) >= inlineSprites_.size())
        inlineSprites_.resize(static_cast<size_t>(index) + 1);
    inlineSprites_[static_cast<size_t>(index)] = {sprite, tint};
    for (Canvas* c : canvases_) c->MarkPaintDirty();
}

void UISystem::DrawInlineIcon(Mesh& out, int index, const RectF& box, Color tint) {
    // An index outside the table, an entry without a sprite and an empty sprite all end at the
    // coin below.
    const InlineSprite* entry = index >= 0 && static_cast<size_t>(index) < inlineSprites_.size()
                                    ? &inlineSprites_[static_cast<size_t>(index)]
                                    : nullptr;
    if (entry != nullptr && entry->sprite != nullptr && !entry->sprite->isEmpty()) {
        UIGeometry::AppendSprite(out, *entry->sprite, box, entry->tint * tint, true);
        return;
    }
    // The default token: a gold coin with a darker rim and a bright face.
    const float r = std::min(box.w, box.h) * 0.5f;
    const Vector2 c = box.Center();
    Shape rim;
    rim.type = ShapeType::Circle;
    rim.center = c;
    rim.radius = r * 0.92f;
    // The rim and face reuse this alpha, so the whole coin fades together with the tint.
    const Color gold = theme_.gold * tint;
    rim.style = ShapeStyle::Outlined(gold, Color{0.55f, 0.38f, 0.05f, gold.a}, r * 0.16f);
    tessellator_.AddShape(out, rim);
    Shape face;
    face.type = ShapeType::Circle;
    face.center = c;
    face.radius = r * 0.5f;
    face.style = ShapeStyle::Filled(Color{1.0f, 0.9f, 0.45f, gold.a});
    tessellator_.AddShape(out, face);
}

}  // namespace engine
