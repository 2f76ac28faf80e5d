/*
 * Keeps the enabled drawables in paint order and turns them, with the canvas overlays, into one
 * DrawList per frame. Registration stamps each drawable or group with an enable order; sorting
 * falls back on that stamp when sorting orders tie. BuildFrame resolves groups, sorts, picks the
 * visible drawables, draws them, then paints the overlays. Render runs BuildFrame first and
 * submits the result. Drawables and overlays may come and go while a frame is being built, so the
 * walks run over lists that such changes do not shift.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/RenderGroup.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {

// Climbs from the nearest group of either kind, passing those that only control visibility.
const RenderGroup* SortingGroupOf(const Drawable* d) {
    for (const RenderGroup* g = d->group(); g != nullptr; g = g->parentGroup()) {
        if (g->isSortingGroup) return g;
    }
    return nullptr;
}

// Where a drawable stands in the paint order: a drawable in a sorting group stands
// where its group does, and then by its own order inside the group.
struct PaintKey {
    int order;
    // Drawables and groups take stamps from one counter, so a group and a loose drawable of equal
    // order never tie.
    uint64_t enabled;
    int innerOrder;
    uint64_t innerEnabled;
};

// For example, a drawable of order 2, stamp 9, in a sorting group of order 25, stamp 7, gets {25,
// 7, 2, 9}. It paints after a loose {25, 5, 0, 0} and before a loose {25, 8, 0, 0}, as does the
// rest of its group.
PaintKey KeyOf(const Drawable* d) {
    if (const RenderGroup* g = SortingGroupOf(d))
        return {g->sortingOrder, g->enableOrder(), d->sortingOrder, d->enableOrder()};
    return {d->sortingOrder, d->enableOrder(), 0, 0};
}

bool PaintsBefore(const Drawable* a, const Drawable* b) {
    const PaintKey ka = KeyOf(a);
    const PaintKey kb = KeyOf(b);
    if (ka.order != kb.order) return ka.order < kb.order;
    if (ka.enabled != kb.enabled) return ka.enabled < kb.enabled;
    if (ka.innerOrder != kb.innerOrder) return ka.innerOrder < kb.innerOrder;
    return ka.innerEnabled < kb.innerEnabled;
}

bool IsHidden(const Drawable* d) { return d->group() != nullptr && !d->group()->IsShown(); }

}  // namespace

void RenderSystem::Register(Drawable* drawable) {
    if (drawable->system_ == this) return;
    drawable->system_ = this;
    drawable->enableOrder_ = nextEnableOrder_++;
    drawable->group_ = GroupAround(drawable->transform());
    // Comparing with the last entry is enough: appending to a sorted list breaks the order only if
    // the newcomer paints before it.
    if (!registry_.empty() && PaintsBefore(drawable, registry_.back())) isSorted_ = false;
    registry_.push_back(drawable);
}

void RenderSystem::Unregister(Drawable* drawable) {
    if (drawable->system_ != this) return;
    drawable->system_ = nullptr;
    auto it = std::find(registry_.begin(), registry_.end(), drawable);
    // Replaced by null rather than erased, so drawn_ keeps its indices in step with drawnPoses_;
    // BuildFrame skips the nulls.
    if (it != registry_.end()) registry_.erase(it);
    // Drawables dropped mid-frame must not be reached through the last frame's list.
    std::replace(drawn_.begin(), drawn_.end(), drawable, static_cast<Drawable*>(nullptr));
}

void RenderSystem::RegisterGroup(RenderGroup* group) {
    if (group->system_ == this) return;
    group->system_ = this;
    group->enableOrder_ = nextEnableOrder_++;
    groups_.push_back(group);
    // Members are not linked here; the next BuildFrame with an active camera does that.
    haveGroupsChanged_ = true;
}

void RenderSystem::UnregisterGroup(RenderGroup* group) {
    if (group->system_ != this) return;
    group->system_ = nullptr;
    std::erase(groups_, group);
    // Nothing may point at it from here on, not even until the next frame re-reads all.
    for (Drawable* d : registry_) {
        // Handing members to the enclosing group keeps an outer hidden group in force until the
        // full resolve.
        if (d->group_ == group) d->group_ = group->parent_;
    }
    for (RenderGroup* g : groups_) {
        if (g->parent_ == group) g->parent_ = group->parent_;
    }
    group->parent_ = nullptr;
    haveGroupsChanged_ = true;
}

RenderGroup* RenderSystem::GroupAround(const Transform* t) const {
    if (groups_.empty()) return nullptr;
    for (; t != nullptr; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<RenderGroup>();
        // A disabled group has no system_, so the climb goes on past it to an enabled one higher
        // up.
        if (g != nullptr && g->system_ == this) return g;
    }
    return nullptr;
}

void RenderSystem::ResolveGroupsIfNeeded() {
    // Reparenting shows up as a new hierarchy version, so an unchanged scene skips the whole walk.
    if (!haveGroupsChanged_ && resolvedHierarchy_ == scene_.hierarchyVersion()) return;
    haveGroupsChanged_ = false;
    resolvedHierarchy_ = scene_.hierarchyVersion();
    // Starts at the parent so that a group does not find itself; drawables start at their own
    // object, whose group applies to them.
    for (RenderGroup* g : groups_) g->parent_ = GroupAround(g->transform()->parent());
    for (Drawable* d : registry_) d->group_ = GroupAround(d->transform());
    isSorted_ = false;
}

int RenderSystem::AddOverlay(Overlay overlay, int order) {
    const int handle = nextOverlay_++;
    OverlayEntry entry{handle, order, false, std::move(overlay)};
    if (isPaintingOverlays_) {
        // Joins next frame; growing the list now could move the callback that is running.
        pendingOverlays_.push_back(std::move(entry));
        return handle;
    }
    // upper_bound lands after equal orders: adding 5 to 0, 5, 5, 10 puts it just before the 10.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    overlays_.insert(at, std::move(entry));
    return handle;
}

void RenderSystem::RemoveOverlay(int handle) {
    std::erase_if(pendingOverlays_, [&](const OverlayEntry& e) { return e.handle == handle; });
    for (OverlayEntry& e : overlays_) {
        if (e.handle != handle) continue;
        // While overlays are painting, the entry is only marked, because erasing it could destroy
        // or move the running callback. TidyOverlays erases it afterwards.
        e.isRemoved = true;
        if (!isPaintingOverlays_) std::erase_if(overlays_, [](const OverlayEntry& x) { return x.isRemoved; });
        return;
    }
}

void RenderSystem::TidyOverlays() {
    std::erase_if(overlays_, [](const OverlayEntry& x) { return x.isRemoved; });
    for (OverlayEntry& e : pendingOverlays_) {
        // Pending entries go in one by one in the order added, so equal orders keep that order.
        auto at = std::upper_bound(overlays_.begin(), overlays_.end(), e.order,
                                   [](int o, const OverlayEntry& x) { return o < x.order; });
        overlays_.insert(at, std::move(e));
    }
    pendingOverlays_.clear();
}

void RenderSystem::SortIfNeeded() {
    // sortingOrder is a plain field, so a change shows up only as a list out of order.
    if (isSorted_) isSorted_ = std::is_sorted(registry_.begin(), registry_.end(), PaintsBefore);
    if (isSorted_) return;
    // An unstable sort is enough, since unique stamps leave no two drawables with equal keys.
    std::sort(registry_.begin(), registry_.end(), PaintsBefore);
    isSorted_ = true;
}

const Camera* RenderSystem::ActiveCamera() const {
    return camera_ != nullptr && camera_->isActiveAndEnabled() ? camera_ : nullptr;
}

void RenderSystem::BuildFrame(Renderer* measurer) {
    scene_.BeginRender();
    list_.Clear();
    drawn_.clear();
    drawnPoses_.clear();
    stats_ = {};
    stats_.registered = static_cast<int>(registry_.size());

    if (const Camera* camera = ActiveCamera()) {
        list_.SetSpace(RenderSpace::World);
        // World units per canvas pixel: an orthographicSize of 5.4 spans 10.8 units, which over a
        // height of 1080 gives 0.01.
        list_.SetPixelSize(2.0f * camera->orthographicSize / Renderer::kCanvasHeight);
        // Must come before sorting, because the paint keys read each drawable's group.
        ResolveGroupsIfNeeded();
        SortIfNeeded();
        const Bounds2 view = camera->ViewBounds();
        // Pick first, draw after: a Draw that enables or disables drawables cannot upset
        // the walk over the registry.
        for (Drawable* d : registry_) {
            if (IsHidden(d)) {
                ++stats_.hidden;
                continue;
            }
            const Affine2 pose = d->transform()->RenderMatrix();
            Bounds2 box;
            // A drawable that reports no bounds is never culled.
            if (d->GetWorldBounds(pose, box) && !box.Intersects(view)) {
                ++stats_.culled;
                continue;
            }
            drawn_.push_back(d);
            drawnPoses_.push_back(pose);
        }
        list_.SetView(&view);
        for (size_t i = 0; i < drawn_.size(); ++i) {
            if (drawn_[i] != nullptr) drawn_[i]->Draw(list_, drawnPoses_[i]);
        }
        // The list outlives this block but `view` does not, so the pointer is taken back here.
        list_.SetView(nullptr);
        stats_.drawn = static_cast<int>(drawn_.size());
    }

    list_.SetSpace(RenderSpace::Canvas);
    list_.SetPixelSize(1.0f);
    CanvasPainter painter(list_, measurer);
    isPaintingOverlays_ = true;
    const size_t count = overlays_.size();
    for (size_t i = 0; i < count; ++i) {
        // An earlier overlay may have removed this one during the same pass, and calling an empty
        // std::function would throw.
        if (overlays_[i].isRemoved || !overlays_[i].fn) continue;
        overlays_[i].fn(painter);
        ++stats_.overlays;
    }
    isPaintingOverlays_ = false;
    // Runs after the flag is cleared and the loop is done, when the overlay list may safely change
    // size.
    TidyOverlays();

    list_.Finish();
    stats_.triangles = list_.triangleCount();
    stats_.vertices = list_.vertexCount();
    stats_.texts = list_.textCount();
    for (const DrawList::Command& c : list_.commands()) {
        if (c.kind == DrawList::Command::Kind::Triangles) ++stats_.triangleRuns;
    }
}

void RenderSystem::Render(Renderer& renderer) {
    BuildFrame(&renderer);
    // Looked up again after building, so the background follows the camera active once the draws
    // and overlays have run.
    const Camera* camera = ActiveCamera();
    renderer.BeginFrame(camera != nullptr ? camera->backgroundColor : Color::Black());
    list_.Submit(renderer, camera);
}

}  // namespace engine
