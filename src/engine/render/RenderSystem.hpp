#pragma once

#include <functional>
#include <vector>

#include "engine/core/Affine2.hpp"
#include "engine/core/SceneSystem.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderStats.hpp"

namespace engine {

class Camera;
class CanvasPainter;
class Drawable;
class RenderGroup;
class Renderer;
class Scene;
class Transform;

// The scene's drawing: the registry of enabled drawables, the camera to draw them with
// and the canvas overlays (HUD, menus) painted on top. Add it to the scene before any
// drawable is enabled:
//   auto* render = scene.AddSystem<RenderSystem>(scene);
//
// Each drawn frame (after Scene::Frame):
//   render->Render(renderer);   // BeginRender, sort, cull, batch, overlays, submit
//   renderer.Present();
class RenderSystem : public SceneSystem {
public:
    using Overlay = std::function<void(CanvasPainter&)>;

    explicit RenderSystem(Scene& scene) : scene_(scene) {}

    // The camera the world is drawn with. Without one (or while it is disabled) only the
    // overlays are drawn, over black.
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const { return camera_; }

    void Register(Drawable* drawable);
    void Unregister(Drawable* drawable);
    int drawableCount() const { return static_cast<int>(registry_.size()); }
    // RenderGroups join while enabled (their OnEnable and OnDisable call these).
    void RegisterGroup(RenderGroup* group);
    void UnregisterGroup(RenderGroup* group);

    // Painted after the world in canvas space, lower `order` first, then in the order
    // added. The handle removes it; removing during a frame takes effect after it.
    int AddOverlay(Overlay overlay, int order = 0);
    void RemoveOverlay(int handle);

    // Builds the frame and draws it: BeginFrame with the camera's background, then every
    // command. Present (and any Screenshot before it) is the caller's.
    void Render(Renderer& renderer);
    // The frame up to submission, with no renderer needed: tests and headless runs count
    // what would be drawn through stats(), drawn() and drawList().
    void BuildFrame(Renderer* measurer = nullptr);

    const RenderStats& stats() const { return stats_; }
    // Drawables asked to draw in the last frame, in paint order.
    const std::vector<Drawable*>& drawn() const { return drawn_; }
    const DrawList& drawList() const { return list_; }

private:
    struct OverlayEntry {
        int handle = 0;
        int order = 0;
        bool isRemoved = false;
        Overlay fn;
    };

    void SortIfNeeded();
    void TidyOverlays();
    const Camera* ActiveCamera() const;
    // The nearest registered group on `t` or above it.
    RenderGroup* GroupAround(const Transform* t) const;
    // Re-reads which group every drawable and group sits in, after groups came or went
    // or objects changed parent.
    void ResolveGroupsIfNeeded();

    Scene& scene_;
    Camera* camera_ = nullptr;
    std::vector<Drawable*> registry_;  // kept in paint order
    std::vector<RenderGroup*> groups_;
    bool haveGroupsChanged_ = false;
    uint64_t resolvedHierarchy_ = 0;
    bool isSorted_ = true;
    uint64_t nextEnableOrder_ = 1;
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
    bool isPaintingOverlays_ = false;
    std::vector<OverlayEntry> pendingOverlays_;
    std::vector<Drawable*> drawn_;
    std::vector<Affine2> drawnPoses_;
    DrawList list_;
    RenderStats stats_;
};

}  // namespace engine
