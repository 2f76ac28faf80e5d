#pragma once

#include <functional>

#include "engine/ui/Selectable.hpp"

namespace engine {

class Image;
class RectTransform;

// A value between two ends, dragged with a pointer (pressing on the track jumps there)
// or stepped with MenuLeft and MenuRight while focused; MenuUp and MenuDown still move the
// focus. The fill image's amount and the handle's position follow the value.
class Slider : public Selectable {
public:
    std::function<void(float)> onValueChanged;
    Image* fill = nullptr;
    RectTransform* handle = nullptr;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    float normalizedValue() const;
    void SetRange(float min, float max, bool wholeNumbers = false);
    // Clamped (and rounded for whole numbers); `notify` as for Toggle.
    void SetValue(float value, bool notify = true);
    void SetNormalizedValue(float t, bool notify = true);
    // One key press; 0 means a tenth of the range (1 for whole numbers).
    float step = 0.0f;

    bool isDraggable() const override { return true; }
    void OnPointerDown(const UIPointerEvent& e) override;
    void OnPointerUp(const UIPointerEvent& e, bool isInside) override;
    void OnBeginDrag(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    bool OnMove(NavDirection direction) override;
    void Start() override;

private:
    void SetFromPoint(Vector2 canvasPoint);
    void Show();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool isWhole_ = false;
};

}  // namespace engine
