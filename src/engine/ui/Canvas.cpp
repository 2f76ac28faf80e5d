/*
 * Turns a tree of rect transforms into a kept list of triangle runs, texts and nested canvases,
 * and copies that list into the frame's draw list. The root's layout walk stores the final
 * rectangle, scale, translation, alpha and clip on each node and marks the canvases whose picture
 * changed. Paint rebuilds a marked canvas from those stored values, so EnsureLayout has to run
 * before it. The layout flag and the hierarchy version matter on the root, while each canvas has
 * its own paint flag.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

namespace {

// Without a clip on either side the rectangles are ignored, as they may hold leftovers.
bool SameClip(bool hasA, const RectF& a, bool hasB, const RectF& b) {
    return hasA == hasB && (!hasA || a == b);
}

// Disjoint rectangles give zero size, not a negative one: x 0..10 with x 20..25 gives x 20, width
// 0. Such a clip overlaps nothing inside it.
RectF Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Touching edges do not overlap: 0..10 and 10..20 share no area.
bool Overlaps(const RectF& a, const RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Alpha is the lowest byte; the colour bytes stay as they are. 0xFF at 0.5 becomes 127.5, rounded
// to 128.
uint32_t Fade(uint32_t rgba, float alpha) {
    if (alpha >= 1.0f) return rgba;
    const auto a = static_cast<uint32_t>(std::lround(static_cast<float>(rgba & 0xFFu) * alpha));
    return (rgba & 0xFFFFFF00u) | std::min(a, 255u);
}

// Children that take part in layout and drawing: active, with a rect transform.
RectTransform* UiChild(const Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return nullptr;
    return go->GetComponent<RectTransform>();
}

}  // namespace

void Canvas::SetSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    if (system_ != nullptr) system_->MarkOrderDirty();
}

void Canvas::SetOverrideSorting(bool on) {
    if (on == isOverrideSorting_) return;
    isOverrideSorting_ = on;
    if (system_ != nullptr) system_->MarkOrderDirty();
    // The parent's kept list has an entry for this canvas only while it does not sort on its own,
    // so the parent has to rebuild to gain or lose that entry.
    if (Canvas* parent = parentCanvas()) parent->MarkPaintDirty();
    MarkPaintDirty();
}

Canvas* Canvas::parentCanvas() const {
    if (gameObject() == nullptr || isDestroyed()) return nullptr;
    const Transform* parent = transform()->parent();
    return parent != nullptr ? parent->gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* up = c->parentCanvas()) c = up;
    return c;
}

// The flag goes to the root because EnsureLayout on a nested canvas only forwards to it.
void Canvas::MarkLayoutDirty() { rootCanvas()->isLayoutDirty_ = true; }

void Canvas::MarkPaintDirty() { isPaintDirty_ = true; }

// seenVersion_ is updated in LayoutTree alone, so the comparison has meaning on the root. Its
// starting value makes a canvas that has not been laid out yet count as changed unless the version
// happens to equal it.
bool Canvas::isHierarchyChanged() const { return transform()->subtreeVersion() != seenVersion_; }

void Canvas::EnsureLayout() {
    Canvas* root = rootCanvas();
    if (root != this) {
        root->EnsureLayout();
        return;
    }
    if (!isLayoutDirty_ && !isHierarchyChanged()) return;
    LayoutTree();
}

// --- life ----------------------------------------------------------------------------------------

void Canvas::Awake() {
    rect_ = RectTransform::Of(gameObject());
    if (GetComponent<FocusScope>() == nullptr) {
        auto* scope = gameObject()->AddComponent<FocusScope>();
        // A new scope starts out modal, which would stop presses from reaching the scopes below.
        scope->isModal = false;
    }
}

void Canvas::OnEnable() {
    system_ = scene().GetSystem<UISystem>();
    if (system_ == nullptr) {
        Log::Warning("canvas \"" + name() + "\" is not drawn: the scene has no UISystem");
        return;
    }
    system_->Register(this);
    isPaintDirty_ = true;
    // Only a root lays out; a nested canvas asks its root.
    isLayoutDirty_ = false;
    // For a root this sets the flag just cleared; for a nested canvas it sets the root's.
    MarkLayoutDirty();
    if (Canvas* parent = parentCanvas()) parent->MarkPaintDirty();
}

void Canvas::OnDisable() {
    if (system_ != nullptr) system_->Unregister(this);
    if (Canvas* parent = parentCanvas()) {
        // The parent's list may hold a pointer to this canvas, so it is rebuilt without it.
        // Objects below this one now belong to the parent's drawing as well.
        parent->MarkPaintDirty();
        parent->MarkLayoutDirty();
    }
}

// --- layout ----------------------------------------------------------------------------------------

void Canvas::LayoutTree() {
    ++layoutCount_;
    // Has to be read before seenVersion_ is brought up to date, or the change would go unnoticed.
    const bool isStructureChanged = isHierarchyChanged();
    seenVersion_ = transform()->subtreeVersion();
    // Cleared before the walk, so a layout request made during it stays for the next EnsureLayout.
    isLayoutDirty_ = false;
    int paintIndex = 0;
    Walk walk;
    walk.canvas = this;
    // A moved or re-ordered object may have left another canvas of this tree: all of
    // them draw afresh (such changes are rare; tweens and text edits are not among them).
    if (isStructureChanged) MarkPaintDirty();
    LayoutNode(rect_, {0.0f, 0.0f, Renderer::kCanvasWidth, Renderer::kCanvasHeight}, walk, paintIndex,
               isStructureChanged);
}

// Lays out one node and then its children, in drawing order. The walk is passed by value down the
// tree, so what a node adds to scale, alpha, clip or canvas reaches its descendants but not its
// siblings; paintIndex is shared and numbers the whole tree.
void Canvas::LayoutNode(RectTransform* rt, const RectF& parentRect, const Walk& parentWalk, int& paintIndex,
                        bool isStructureChanged) {
    Walk walk = parentWalk;
    if (rt != rect_) {
        if (auto* nested = rt->GetComponent<Canvas>(); nested != nullptr && nested->isActiveAndEnabled()) {
            walk.canvas = nested;
            if (isStructureChanged) nested->MarkPaintDirty();
        }
    }

    // The root fills the whole reference area whatever its own anchors say.
    RectF r = rt == rect_ ? parentRect : rt->ComputeRect(parentRect);

    // Children first gathered, so a layout group can place them before they lay out.
    const size_t first = scratch_.size();
    for (const Transform* child : rt->transform()->children()) {
        if (RectTransform* c = UiChild(child)) scratch_.push_back(c);
    }
    const size_t count = scratch_.size() - first;
    LayoutGroup* group = rt->GetComponent<LayoutGroup>();
    if (group != nullptr && group->isActiveAndEnabled()) {
        const std::span<RectTransform* const> children(scratch_.data() + first, count);
        // The first pass tells how much room the children need. If fitting changes the rectangle,
        // they are arranged again below, since their places were worked out for the old one.
        const Vector2 need = group->Arrange(r, children);
        const bool fitW = group->fitsWidth() && need.x != r.w;
        const bool fitH = group->fitsHeight() && need.y != r.h;
        if (fitW || fitH) {
            // Fitting keeps the pivot's side where the anchors put it.
            if (fitW) {
                // With x 100, width 200, need 120 and pivot 0.5, x moves by 40 to 140 and the
                // middle stays at 200.
                r.x += (r.w - need.x) * rt->pivot_.x;
                r.w = need.x;
            }
            if (fitH) {
                r.y += (r.h - need.y) * rt->pivot_.y;
                r.h = need.y;
            }
            group->Arrange(r, children);
        }
    }

    // Scale about the pivot and the visual offset, on top of the parent's mapping.
    const float s = rt->scale_;
    const Vector2 pivotPoint{r.x + r.w * rt->pivot_.x, r.y + r.h * rt->pivot_.y};
    const float scale = parentWalk.scale * s;
    // Keeps the pivot in place while scaling: with pivot 100 and scale 0.5 the shift is 50, so 100
    // maps to 100 and 120 maps to 110.
    const Vector2 local{pivotPoint.x * (1.0f - s) + rt->visualOffset_.x,
                        pivotPoint.y * (1.0f - s) + rt->visualOffset_.y};
    // The node's own shift is in its parent's units, so the parent's scale applies to it before
    // the parent's translation is added.
    const Vector2 translation{local.x * parentWalk.scale + parentWalk.translation.x,
                              local.y * parentWalk.scale + parentWalk.translation.y};
    const float alpha = parentWalk.alpha * rt->alpha_;

    // Compares with what the last walk stored, so an unchanged node marks nothing. The paint index
    // is included because an object added or removed earlier in the tree shifts the ones after it.
    const bool isRectChanged = !(r == rt->rect_);
    const bool isChanged = isRectChanged || rt->isDirty_ || scale != rt->drawnScale_ ||
                           !(translation == rt->drawnTranslation_) || alpha != rt->drawnAlpha_ ||
                           !SameClip(parentWalk.hasClip, parentWalk.clip, rt->hasClip_, rt->clip_) ||
                           paintIndex != rt->paintIndex_;
    if (isChanged) {
        rt->rect_ = r;
        rt->drawnScale_ = scale;
        rt->drawnTranslation_ = translation;
        rt->drawnAlpha_ = alpha;
        // The inherited clip is stored, not the node's own: a clipping node cuts its descendants,
        // while its own graphics are limited only by the clips above it.
        rt->hasClip_ = parentWalk.hasClip;
        rt->clip_ = parentWalk.clip;
        rt->paintIndex_ = paintIndex;
        rt->isDirty_ = false;
        walk.canvas->MarkPaintDirty();
        // A nested canvas's own object is also a place in its parent's list.
        if (walk.canvas != parentWalk.canvas) parentWalk.canvas->MarkPaintDirty();
    }
    ++paintIndex;

    walk.scale = scale;
    walk.translation = translation;
    walk.alpha = alpha;
    if (rt->isClipping_) {
        // Clips are kept in canvas space, after scale and translation, so nested ones can be
        // intersected directly.
        const RectF drawn{r.x * scale + translation.x, r.y * scale + translation.y, r.w * scale, r.h * scale};
        walk.clip = walk.hasClip ? Intersect(walk.clip, drawn) : drawn;
        walk.hasClip = true;
    }
    for (size_t i = 0; i < count; ++i) {
        // Read by index on each turn, since the recursion pushes onto scratch_ and may move its
        // storage.
        LayoutNode(scratch_[first + i], r, walk, paintIndex, isStructureChanged);
    }
    scratch_.resize(first);
}

// --- drawing ------------------------------------------------------------------------------------------

void Canvas::Rebuild(UISystem& ui) {
    ++rebuildCount_;
    mesh_.Clear();
    items_.clear();
    // texts_ keeps its entries and only the used count restarts, so their string storage can be
    // reused.
    textsUsed_ = 0;
    builtPixelSize_ = ui.pixelSize();
    RebuildNode(ui, rect_);
    isPaintDirty_ = false;
}

// Adds a node's graphics before its children's, which puts children on top. The walk stops at an
// active nested canvas, which builds its own list; a disabled one is treated as a plain object.
void Canvas::RebuildNode(UISystem& ui, RectTransform* rt) {
    for (Graphic* g : rt->graphics_) {
        if (g->isActiveAndEnabled()) Emit(ui, g, rt);
    }
    for (const Transform* child : rt->transform()->children()) {
        RectTransform* c = UiChild(child);
        if (c == nullptr) continue;
        if (auto* nested = c->GetComponent<Canvas>(); nested != nullptr && nested->isActiveAndEnabled()) {
            if (!nested->isOverrideSorting_) {
                Item item;
                item.kind = Item::Kind::Nested;
                item.nested = nested;
                items_.push_back(item);
            }
            continue;
        }
        RebuildNode(ui, c);
    }
}

// Adds one graphic to the kept list, mapped from layout to canvas coordinates. The graphic's own
// mesh stays unscaled and unfaded, so a scale or alpha tween needs new copies here but no new
// tessellation.
void Canvas::Emit(UISystem& ui, Graphic* graphic, RectTransform* rt) {
    const float alpha = rt->drawnAlpha_;
    if (alpha <= 0.0f) return;
    const float s = rt->drawnScale_;
    const Vector2 t = rt->drawnTranslation_;
    if (rt->hasClip_) {
        // Items scrolled out of view cost nothing; a margin keeps shadows and outlines.
        const RectF& r = rt->rect_;
        const float m = 24.0f;
        const RectF drawn{(r.x - m) * s + t.x, (r.y - m) * s + t.y, (r.w + 2 * m) * s, (r.h + 2 * m) * s};
        if (!Overlaps(drawn, rt->clip_)) return;
    }
    const GraphicMesh& gm = graphic->Built(ui);

    if (!gm.mesh.isEmpty()) {
        // Triangles join the last item only if it is a run with the same clip. A text or nested
        // canvas in between starts a new run, otherwise later triangles would be drawn beneath it.
        Item* run = items_.empty() ? nullptr : &items_.back();
        if (run == nullptr || run->kind != Item::Kind::Triangles ||
            !SameClip(run->hasClip, run->clip, rt->hasClip_, rt->clip_)) {
            Item item;
            item.kind = Item::Kind::Triangles;
            item.hasClip = rt->hasClip_;
            item.clip = rt->clip_;
            item.vertexStart = static_cast<int>(mesh_.vertices.size());
            item.indexStart = static_cast<int>(mesh_.indices.size());
            items_.push_back(item);
            // Taken again because push_back may have moved the items.
            run = &items_.back();
        }
        // The graphic's indices count from 0, so they are moved past the vertices already in the
        // mesh.
        const int base = static_cast<int>(mesh_.vertices.size());
        for (const Vertex& v : gm.mesh.vertices) {
            mesh_.vertices.push_back({v.x * s + t.x, v.y * s + t.y, Fade(v.rgba, alpha)});
        }
        for (const int i : gm.mesh.indices) mesh_.indices.push_back(base + i);
        run->vertexCount += static_cast<int>(gm.mesh.vertices.size());
        run->indexCount += static_cast<int>(gm.mesh.indices.size());
    }

    for (int i = 0; i < gm.textCount; ++i) {
        const GraphicMesh::Text& src = gm.texts[static_cast<size_t>(i)];
        if (textsUsed_ == static_cast<int>(texts_.size())) texts_.emplace_back();
        TextItem& out = texts_[static_cast<size_t>(textsUsed_)];
        out.text = src.text;
        out.position = {src.position.x * s + t.x, src.position.y * s + t.y};
        out.style = src.style;
        // Text is scaled through its style, as its glyphs are laid out later; sizes and offsets
        // follow the scale, and all three colours fade together.
        out.style.size *= s;
        out.style.outlineWidth *= s;
        out.style.shadowOffset = out.style.shadowOffset * s;
        out.style.color.a *= alpha;
        out.style.outlineColor.a *= alpha;
        out.style.shadowColor.a *= alpha;
        Item item;
        item.kind = Item::Kind::Text;
        item.hasClip = rt->hasClip_;
        item.clip = rt->clip_;
        item.text = textsUsed_++;
        items_.push_back(item);
    }
}

void Canvas::Paint(UISystem& ui, DrawList& list) {
    // A new pixel size also forces a rebuild, as the kept triangles were tessellated for the old
    // one.
    if (isPaintDirty_ || builtPixelSize_ != ui.pixelSize()) Rebuild(ui);
    Mesh& out = list.mesh();
    for (const Item& item : items_) {
        if (item.kind == Item::Kind::Nested) {
            if (item.nested != nullptr && item.nested->isActiveAndEnabled()) item.nested->Paint(ui, list);
            continue;
        }
        list.SetClip(item.hasClip ? &item.clip : nullptr);
        if (item.kind == Item::Kind::Text) {
            const TextItem& t = texts_[static_cast<size_t>(item.text)];
            list.AddText(t.text, t.position, t.style);
            continue;
        }
        const int base = out.NextIndex();
        out.vertices.insert(out.vertices.end(), mesh_.vertices.begin() + item.vertexStart,
                            mesh_.vertices.begin() + item.vertexStart + item.vertexCount);
        // Kept indices count from the start of this canvas's mesh. A run starting at vertex 40 and
        // copied to 100 has a shift of 60, so index 42 becomes 102.
        const int shift = base - item.vertexStart;
        for (int i = item.indexStart; i < item.indexStart + item.indexCount; ++i) {
            out.indices.push_back(mesh_.indices[static_cast<size_t>(i)] + shift);
        }
    }
    // Leaves no clip behind for whatever is added to the list next.
    list.SetClip(nullptr);
}

}  // namespace engine
