#pragma once

#include <functional>

#include "engine/core/Vector2.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class RectTransform;

// A viewport that clips a larger content and scrolls it: by dragging (a press on an item
// that moves past the drag threshold becomes a drag, and the item is not clicked), by the
// wheel, and by the focus: a widget focused inside it is scrolled into view. The offset
// is clamped so the content never leaves a gap at either end. Put it on the viewport
// object; the content is a child, usually with a layout group that sizes it.
//
// Dragging and the glide after it run in real time, so lists work while the game is
// paused.
class ScrollRect : public Selectable {
public:
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // The share of the glide speed left after a second.
    float decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float scrollSensitivity = 90.0f;
    // Kept between a focused item and the viewport's edge.
    float focusMargin = 16.0f;
    std::function<void(Vector2)> onValueChanged;

    RectTransform* content() const { return content_; }
    void SetContent(RectTransform* content);

    // How far the content is scrolled: x to the right, y down; zero at the start.
    Vector2 offset() const { return offset_; }
    // The largest offset the content's size allows.
    Vector2 maxOffset() const;
    void SetOffset(Vector2 offset);
    // 0 at the start, 1 at the end of each axis.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return isDragging_; }
    // Scrolls the least distance that shows `target` (a descendant of the content).
    void ScrollIntoView(RectTransform* target);

    bool isDraggable() const override { return true; }
    void OnBeginDrag(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    void OnEndDrag(const UIPointerEvent& e) override;
    void OnScroll(Vector2 wheel) override;

    void Awake() override;
    void Update() override;

private:
    // The offsets that keep the content's edges at or past the viewport's.
    void Range(Vector2& lo, Vector2& hi) const;
    void Apply(Vector2 offset);

    RectTransform* content_ = nullptr;
    Vector2 offset_;
    Vector2 velocity_;
    bool isDragging_ = false;
    Vector2 dragVelocity_;
};

}  // namespace engine
