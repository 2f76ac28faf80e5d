#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/SceneSystem.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/SizeI.hpp"
#include "engine/render/Tessellator.hpp"
#include "engine/ui/UIRouter.hpp"
#include "engine/ui/UITheme.hpp"

namespace engine {

class Canvas;
class DrawList;
class FocusScope;
class Input;
struct Mesh;
class Renderer;
class Scene;
class Selectable;
class Sprite;
struct Time;

// The scene's UI: every enabled canvas, the one input router, and the drawing of all
// canvases after the world. Add it after the Input system, so that the frame's input is
// resolved when the router reads it:
//
//   scene.AddSystem<Input>();
//   auto* ui = scene.AddSystem<UISystem>(scene);
//   ui->SetRenderer(&renderer);   // text measuring, window-to-canvas mapping
//
// Each frame the router runs first (FrameStart: presses, taps, wheel, menu actions go to
// the widgets, their callbacks run), and the canvases are drawn by the render system's
// overlay. A frame loop that wants to save work asks isDirty() after the scene frame:
// when it is false, the UI looks exactly as it did when it was last drawn.
class UISystem : public SceneSystem {
public:
    explicit UISystem(Scene& scene);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    Scene& scene() const { return scene_; }
    const Time& time() const;
    Input* input() const;
    UIRouter& router() { return router_; }
    const UIRouter& router() const { return router_; }
    UITheme& theme() { return theme_; }
    const UITheme& theme() const { return theme_; }

    // --- the window ---------------------------------------------------------------------
    // Text is measured with the renderer and the window mapped through its output
    // (drawable pixels, the letterboxed 16:9 viewport). Without one, text is estimated
    // and the output is SetOutputSize's, or the input's window size.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void SetOutputSize(SizeI pixels) { outputSize_ = pixels; }
    SizeI outputSize() const;
    // The canvas's place on the output, in pixels.
    RectF viewport() const;
    // Output pixels per canvas unit.
    float canvasScale() const;
    // Canvas units per output pixel: how finely shapes are cut and edges softened.
    float pixelSize() const { return pixelSize_; }
    // Window points (what mouse and touch report) to canvas units, through the high-DPI
    // factor and the letterbox.
    Vector2 WindowToCanvas(Vector2 windowPoint) const;
    Vector2 CanvasToWindow(Vector2 canvasPoint) const;

    // --- drawing ------------------------------------------------------------------------
    // The render system's overlay order of the UI (HUD painters drawing below it use less).
    void SetOverlayOrder(int order);
    int overlayOrder() const { return overlayOrder_; }
    // Something changed since the UI was last drawn.
    bool isDirty() const;
    // Brings every canvas up to date and copies what they draw into `list` (canvas space).
    void Paint(DrawList& list);
    int64_t paintCount() const { return paintCount_; }

    // <sprite=N> in labels. Without a sprite for N a round token (a coin) in the theme's
    // gold is drawn.
    void SetInlineSprite(int index, const Sprite* sprite, Color tint = Color::White());
    void DrawInlineIcon(Mesh& out, int index, const RectF& box, Color tint);

    Tessellator& tessellator() { return tessellator_; }
    Vector2 MeasureText(std::string_view text, float size, bool bold);

    // --- registry (widgets and canvases call these) ----------------------------------------
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(FocusScope* scope);
    void Unregister(FocusScope* scope);
    void Register(Selectable* selectable);
    void Unregister(Selectable* selectable);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<FocusScope*>& scopes() const { return scopes_; }
    const std::vector<Selectable*>& selectables() const { return selectables_; }
    // Every root canvas laid out; the router does this before hit testing.
    void EnsureLayout();
    // The draw order changed (a canvas came or went, a sort order moved).
    void MarkOrderDirty() { isOrderDirty_ = true; }
    void MarkOverlayDirty() { isOverlayDirty_ = true; }

    void FrameStart() override;

private:
    struct InlineSprite {
        const Sprite* sprite = nullptr;
        Color tint;
    };

    void AttachOverlay();
    void UpdateMapping();
    void SortCanvases();
    void PaintFocusRing(DrawList& list);

    Scene& scene_;
    UIRouter router_;
    UITheme theme_;
    Renderer* renderer_ = nullptr;
    SizeI outputSize_{0, 0};
    float pixelSize_ = 1.0f;
    int overlayOrder_ = 100;
    int overlayHandle_ = 0;
    uint64_t nextEnableOrder_ = 1;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<FocusScope*> scopes_;
    std::vector<Selectable*> selectables_;
    std::vector<InlineSprite> inlineSprites_;
    Tessellator tessellator_;
    Mesh ringMesh_;
    RectF ringRect_;
    bool isOrderDirty_ = true;
    bool isOverlayDirty_ = true;
    int64_t paintCount_ = 0;
};

}  // namespace engine
