#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/TextStyle.hpp"

namespace engine {

class DrawList;
class Graphic;
class RectTransform;
class UISystem;

// The root of a tree of UI objects, drawn after the world in canvas space: the 1920 x
// 1080 reference that the renderer letterboxes into the window (high-DPI screens get
// more pixels, not a bigger canvas). Later siblings are drawn on top of earlier ones.
//
// What a canvas draws is kept between frames: a frame in which nothing under it changed
// copies the kept triangles and texts into the draw list and does no layout, no
// tessellation and no text layout. A canvas on an object below another canvas keeps its
// own copy, so a HUD counter that changes every frame rebuilds only its small canvas.
// Such a nested canvas is drawn in its place in the parent's order, unless it sets
// `overrideSorting`: then it is drawn among the root canvases by its sortOrder (lower
// first, equal ones in the order they were enabled), which is how a pop-up goes over
// everything.
//
// A canvas with no FocusScope of its own gets one that is not modal, so every widget
// belongs to some scope.
class Canvas : public Component {
public:
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    bool overrideSorting() const { return isOverrideSorting_; }
    void SetOverrideSorting(bool on);

    // Something under this canvas changed since it was last drawn.
    bool isDirty() const { return isLayoutDirty_ || isPaintDirty_; }
    // The canvas above this one, if any (looked up: canvases move and go).
    Canvas* parentCanvas() const;
    bool isRoot() const { return parentCanvas() == nullptr; }
    // Drawn among the root canvases (a root, or nested with overrideSorting).
    bool isSorting() const { return isOverrideSorting_ || isRoot(); }
    Canvas* rootCanvas();
    RectTransform* rectTransform() const { return rect_; }
    uint64_t enableOrder() const { return enableOrder_; }

    // Work counters for tests and benchmarks: how often this canvas laid its tree out and
    // rebuilt what it draws.
    int layoutCount() const { return layoutCount_; }
    int rebuildCount() const { return rebuildCount_; }
    int triangleCount() const { return mesh_.triangleCount(); }

    void MarkLayoutDirty();
    void MarkPaintDirty();
    // Lays the tree out when something changed; a root canvas does it for its whole tree.
    void EnsureLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    friend class RectTransform;

    struct Item {
        enum class Kind : uint8_t { Triangles, Text, Nested };
        Kind kind = Kind::Triangles;
        bool hasClip = false;
        RectF clip;
        int vertexStart = 0;
        int vertexCount = 0;
        int indexStart = 0;
        int indexCount = 0;
        int text = 0;
        Canvas* nested = nullptr;
    };
    struct TextItem {
        std::string text;
        Vector2 position;
        TextStyle style;
    };
    struct Walk {
        float scale = 1.0f;
        Vector2 translation;
        float alpha = 1.0f;
        bool hasClip = false;
        RectF clip;
        Canvas* canvas = nullptr;
    };

    void LayoutTree();
    void LayoutNode(RectTransform* rt, const RectF& parentRect, const Walk& walk, int& paintIndex,
                    bool isStructureChanged);
    void Rebuild(UISystem& ui);
    void RebuildNode(UISystem& ui, RectTransform* rt);
    void Emit(UISystem& ui, Graphic* graphic, RectTransform* rt);
    // Rebuilds when dirty, then copies into `list`; nested canvases in their place.
    void Paint(UISystem& ui, DrawList& list);
    bool isHierarchyChanged() const;

    UISystem* system_ = nullptr;
    RectTransform* rect_ = nullptr;
    int sortOrder_ = 0;
    bool isOverrideSorting_ = false;
    uint64_t enableOrder_ = 0;
    bool isLayoutDirty_ = true;
    bool isPaintDirty_ = true;
    uint32_t seenVersion_ = ~0u;
    float builtPixelSize_ = 0.0f;
    int layoutCount_ = 0;
    int rebuildCount_ = 0;

    Mesh mesh_;
    std::vector<Item> items_;
    std::vector<TextItem> texts_;
    int textsUsed_ = 0;
    std::vector<RectTransform*> scratch_;
};

}  // namespace engine
