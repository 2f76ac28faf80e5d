#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/RectF.hpp"

namespace engine {

class Canvas;
class FocusScope;
class Graphic;
class Selectable;

// Where a UI object sits inside its parent's rectangle, in canvas units: the 1920 x 1080
// reference, origin top left, y down. Every object under a Canvas carries one.
//
// Anchors are fractions of the parent's rectangle ((0, 0) its top-left corner, (1, 1)
// its bottom-right). With both anchors at one point the object has a fixed size
// (sizeDelta) and `anchoredPosition` moves its pivot away from that point; with the
// anchors apart it stretches with the parent and sizeDelta is what it adds to the anchor
// box (negative margins shrink it):
//
//   rt->Place({40, 34}, {440, 118});           // fixed box from the parent's top left
//   rt->PlaceAt({0.5f, 1}, {0, -60}, {340, 96});  // centred, 60 above the bottom edge
//   rt->Stretch(20, 20, 20, 20);               // fills the parent less 20 all round
//
// Scale, alpha and the visual offset are what tweens and presses animate: they move and
// fade what is drawn (and where it is hit) without moving any sibling, and apply to the
// whole subtree. Computed rectangles are cached: nothing is recomputed on a frame in
// which nothing changed.
class RectTransform : public Component {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    RectTransform& SetAnchors(Vector2 min, Vector2 max);
    RectTransform& SetPivot(Vector2 pivot);
    RectTransform& SetAnchoredPosition(Vector2 position);
    RectTransform& SetSizeDelta(Vector2 size);
    // The corners relative to the anchor box: top-left and bottom-right insets
    // (offsetMin = (left, top), offsetMax = (-right, -bottom) for a margin).
    RectTransform& SetOffsets(Vector2 offsetMin, Vector2 offsetMax);

    // A fixed-size box whose top-left corner is `topLeft` from the parent's top left.
    RectTransform& Place(Vector2 topLeft, Vector2 size);
    // A fixed-size box held at the parent's point `anchor` (fractions), its own matching
    // point `offset` away from there: PlaceAt({1, 0}, {-40, 34}, size) keeps it 40 from
    // the right and 34 from the top.
    RectTransform& PlaceAt(Vector2 anchor, Vector2 offset, Vector2 size);
    // Fills the parent less the margins.
    RectTransform& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    float scale() const { return scale_; }
    RectTransform& SetScale(float scale);
    float alpha() const { return alpha_; }
    RectTransform& SetAlpha(float alpha);
    Vector2 visualOffset() const { return visualOffset_; }
    RectTransform& SetVisualOffset(Vector2 offset);
    // Children are drawn and hit only inside this rectangle (a scroll view's viewport).
    bool clipsChildren() const { return isClipping_; }
    RectTransform& SetClipsChildren(bool on);

    // --- computed (brought up to date on demand) --------------------------------------
    // Laid out, in canvas units, before any scale, alpha or offset.
    RectF rect() const;
    // Where it is drawn and hit: after the scale and offsets of it and its parents.
    RectF drawnRect() const;
    // Alpha of it and every parent multiplied.
    float drawnAlpha() const;
    // Drawn point = layout point * drawnScale + drawnTranslation.
    float drawnScale() const;
    Vector2 LayoutToDrawn(Vector2 p) const;
    // True when some parent clips; then only clipRect() of it shows.
    bool isClipped() const;
    RectF clipRect() const;
    // Inside the drawn rectangle and every clip above it.
    bool Contains(Vector2 canvasPoint) const;
    // Painted after (on top of) `other` of the same canvas tree.
    int paintIndex() const { return paintIndex_; }

    RectTransform* parentRect() const;
    Canvas* canvas() const;
    Canvas* rootCanvas() const;
    FocusScope* scope() const;

    // Layout groups place their children through this; a driven rect ignores its own
    // anchors until released.
    void SetDriven(const RectF& rect);
    void ReleaseDriven();
    bool isDriven() const { return isDriven_; }

    // Something about this object's looks changed (a graphic's colour, a label's text).
    void MarkPaintDirty();
    // Its placement or a child's changed; the canvas lays out again before it draws.
    void MarkLayoutDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    friend class Graphic;
    friend class Selectable;

    RectF ComputeRect(const RectF& parent) const;
    void Attach(Graphic* graphic);
    void Detach(Graphic* graphic);

    Vector2 anchorMin_{0.0f, 0.0f};
    Vector2 anchorMax_{0.0f, 0.0f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    float scale_ = 1.0f;
    float alpha_ = 1.0f;
    Vector2 visualOffset_;
    bool isClipping_ = false;
    bool isDriven_ = false;
    RectF drivenRect_;

    // Filled by the canvas's layout pass.
    bool isDirty_ = true;
    RectF rect_;
    float drawnScale_ = 1.0f;
    Vector2 drawnTranslation_;
    float drawnAlpha_ = 1.0f;
    bool hasClip_ = false;
    RectF clip_;
    int paintIndex_ = 0;
    std::vector<Graphic*> graphics_;
};

}  // namespace engine
