#pragma once

#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/RectF.hpp"

namespace engine {

class RectTransform;

// Places the active children of its object one after another, ignoring their anchors;
// each child keeps its own size (sizeDelta) along the way it is stacked. With
// `isFitToContent` the object's own rectangle grows or shrinks along that way to hold
// them (the content of a scroll view). The fields are read at layout time: set them while
// building, or call SetDirty after changing them later.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    Padding padding;
    float spacing = 0.0f;
    bool isFitToContent = true;

    void SetDirty();
    // Places `children` inside `rect` and returns the size the children need (padding
    // included).
    virtual Vector2 Arrange(const RectF& rect, std::span<RectTransform* const> children) = 0;
    // Which axes isFitToContent resizes.
    virtual bool fitsWidth() const { return false; }
    virtual bool fitsHeight() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The vertical and horizontal groups: one line of children along `isVertical`.
    Vector2 ArrangeLine(const RectF& rect, std::span<RectTransform* const> children, bool isVertical,
                        bool isExpand, float alignment) const;
};

}  // namespace engine
