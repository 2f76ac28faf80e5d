/*
 * Turns anchors, pivot, position and size into a rectangle, and serves the cached results of the
 * canvas's layout. Setters store their value and call MarkLayoutDirty, which flags this object and
 * tells the root canvas. The computed getters first have the root run EnsureLayout, then read the
 * cached fields, so a read straight after a setter sees the new placement. Without a canvas they
 * return whatever the fields last held.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

RectTransform* RectTransform::Of(GameObject* object) {
    if (object == nullptr) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

// --- placement -----------------------------------------------------------------------------

RectTransform& RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // An unchanged value returns before marking, so setting it again every frame costs no layout.
    if (min == anchorMin_ && max == anchorMax_) return *this;
    anchorMin_ = min;
    anchorMax_ = max;
    MarkLayoutDirty();
    return *this;
}

// anchoredPosition is kept, so the box itself shifts: with a sizeDelta 100 wide, going from pivot
// 0 to 0.5 moves it 50 to the left.
RectTransform& RectTransform::SetPivot(Vector2 pivot) {
    if (pivot == pivot_) return *this;
    pivot_ = pivot;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::SetAnchoredPosition(Vector2 position) {
    if (position == anchoredPosition_) return *this;
    anchoredPosition_ = position;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::SetSizeDelta(Vector2 size) {
    if (size == sizeDelta_) return *this;
    sizeDelta_ = size;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
    // The corners: pivot - size * pivot = anchorBoxMin + offsetMin, and the far corner alike.
    const Vector2 size = offsetMax - offsetMin;
    // Uses the pivot as it is now, so set the pivot first; changing it later moves the corners.
    // For margins of 20 and pivot 0.5 the size is -40 and the position 20 - 40 * 0.5 = 0; in a
    // parent 400 wide, ComputeRect then gives x 20 and width 360.
    const Vector2 position{offsetMin.x + size.x * pivot_.x, offsetMin.y + size.y * pivot_.y};
    sizeDelta_ = size;
    anchoredPosition_ = position;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::Place(Vector2 topLeft, Vector2 size) {
    anchorMin_ = anchorMax_ = {0.0f, 0.0f};
    pivot_ = {0.0f, 0.0f};
    anchoredPosition_ = topLeft;
    sizeDelta_ = size;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::PlaceAt(Vector2 anchor, Vector2 offset, Vector2 size) {
    anchorMin_ = anchorMax_ = anchor;
    // Pivot and anchor are the same fraction, so a box anchored at the right edge is measured from
    // its own right edge, whatever its size.
    pivot_ = anchor;
    anchoredPosition_ = offset;
    sizeDelta_ = size;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    pivot_ = {0.5f, 0.5f};
    // The pivot has to be set before this call, because SetOffsets works the position out from it.
    return SetOffsets({left, top}, {-right, -bottom});
}

RectTransform& RectTransform::SetScale(float scale) {
    if (scale == scale_) return *this;
    scale_ = scale;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::SetAlpha(float alpha) {
    // Clamped before the comparison, so 1.2 on an opaque object counts as no change.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == alpha_) return *this;
    alpha_ = alpha;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::SetVisualOffset(Vector2 offset) {
    if (offset == visualOffset_) return *this;
    visualOffset_ = offset;
    MarkLayoutDirty();
    return *this;
}

RectTransform& RectTransform::SetClipsChildren(bool on) {
    if (on == isClipping_) return *this;
    isClipping_ = on;
    MarkLayoutDirty();
    return *this;
}

// Called by layout groups while they arrange, so it sets only this object's flag and does not ask
// the root canvas for another layout, as MarkLayoutDirty would.
void RectTransform::SetDriven(const RectF& rect) {
    if (isDriven_ && rect == drivenRect_) return;
    isDriven_ = true;
    drivenRect_ = rect;
    isDirty_ = true;
}

void RectTransform::ReleaseDriven() {
    if (!isDriven_) return;
    isDriven_ = false;
    MarkLayoutDirty();
}

RectF RectTransform::ComputeRect(const RectF& parent) const {
    // A driven rectangle is taken as it is; the parent, anchors, pivot and sizeDelta play no part.
    if (isDriven_) return drivenRect_;
    const float ax0 = parent.x + parent.w * anchorMin_.x;
    const float ax1 = parent.x + parent.w * anchorMax_.x;
    const float ay0 = parent.y + parent.h * anchorMin_.y;
    const float ay1 = parent.y + parent.h * anchorMax_.y;
    const float w = (ax1 - ax0) + sizeDelta_.x;
    const float h = (ay1 - ay0) + sizeDelta_.y;
    // The pivot fraction picks a point in the anchor box here, and the same fraction of the
    // object's own size is taken off below. PlaceAt({0.5, 1}, {0, -60}, {340, 96}) in a 1920 x
    // 1080 parent puts the pivot at (960, 1020) and the top left at (790, 924).
    const float px = ax0 + (ax1 - ax0) * pivot_.x + anchoredPosition_.x;
    const float py = ay0 + (ay1 - ay0) * pivot_.y + anchoredPosition_.y;
    return {px - w * pivot_.x, py - h * pivot_.y, w, h};
}

// --- dirtiness ---------------------------------------------------------------------------------

void RectTransform::MarkLayoutDirty() {
    // Set even when there is no canvas yet, so an object changed outside a canvas tree stays
    // marked.
    isDirty_ = true;
    if (Canvas* root = rootCanvas()) root->MarkLayoutDirty();
}

void RectTransform::MarkPaintDirty() {
    // Paint is reported to the object's own canvas, layout to the root one; the two differ when
    // canvases are nested.
    if (Canvas* c = canvas()) c->MarkPaintDirty();
}

// --- computed ------------------------------------------------------------------------------------

RectF RectTransform::rect() const {
    if (Canvas* root = rootCanvas()) root->EnsureLayout();
    return rect_;
}

RectF RectTransform::drawnRect() const {
    // rect() must come first: it brings the layout up to date, so the scale and translation read
    // next belong to the same pass.
    const RectF r = rect();
    return {r.x * drawnScale_ + drawnTranslation_.x, r.y * drawnScale_ + drawnTranslation_.y,
            r.w * drawnScale_, r.h * drawnScale_};
}

float RectTransform::drawnAlpha() const {
    if (Canvas* root = rootCanvas()) root->EnsureLayout();
    return drawnAlpha_;
}

float RectTransform::drawnScale() const {
    if (Canvas* root = rootCanvas()) root->EnsureLayout();
    return drawnScale_;
}

Vector2 RectTransform::LayoutToDrawn(Vector2 p) const {
    if (Canvas* root = rootCanvas()) root->EnsureLayout();
    return {p.x * drawnScale_ + drawnTranslation_.x, p.y * drawnScale_ + drawnTranslation_.y};
}

bool RectTransform::isClipped() const {
    if (Canvas* root = rootCanvas()) root->EnsureLayout();
    return hasClip_;
}

RectF RectTransform::clipRect() const {
    if (Canvas* root = rootCanvas()) root->EnsureLayout();
    return clip_;
}

bool RectTransform::Contains(Vector2 p) const {
    const RectF r = drawnRect();
    // Left and top edges count as inside, right and bottom do not, so of two boxes that touch only
    // one holds a point on the shared edge. drawnRect() has already refreshed the clip tested
    // below.
    if (p.x < r.x || p.y < r.y || p.x >= r.x + r.w || p.y >= r.y + r.h) return false;
    return !hasClip_ || clip_.Contains(p);
}

// Looks at the direct parent only: null at the top of the tree or when that parent has no
// RectTransform.
RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform()->parent();
    return p != nullptr ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Looked up every time rather than kept: objects move between trees and canvases come and
// go, and a kept pointer would outlive them.
Canvas* RectTransform::canvas() const {
    // A detached or destroyed component finds no canvas, which turns the marking calls into no
    // more than a local flag.
    if (gameObject() == nullptr || isDestroyed()) return nullptr;
    return gameObject()->GetComponentInParent<Canvas>();
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c != nullptr ? c->rootCanvas() : nullptr;
}

FocusScope* RectTransform::scope() const {
    if (gameObject() == nullptr || isDestroyed()) return nullptr;
    return gameObject()->GetComponentInParent<FocusScope>();
}

// --- life ------------------------------------------------------------------------------------------

void RectTransform::Awake() {
    // Graphics added before this transform woke attached to it already.
    isDirty_ = true;
}

void RectTransform::OnEnable() { MarkLayoutDirty(); }

void RectTransform::OnDisable() {
    // Drawn no more; its canvas lays out and rebuilds without it.
    if (Canvas* root = rootCanvas()) root->MarkLayoutDirty();
    if (Canvas* c = canvas()) c->MarkPaintDirty();
}

void RectTransform::Attach(Graphic* graphic) {
    // Attaching twice keeps one entry. The list holds plain pointers and owns nothing, so a
    // graphic has to be detached before it is deleted.
    if (std::find(graphics_.begin(), graphics_.end(), graphic) == graphics_.end())
        graphics_.push_back(graphic);
}

void RectTransform::Detach(Graphic* graphic) { std::erase(graphics_, graphic); }

}  // namespace engine
