#pragma once

#include "engine/ui/LayoutGroup.hpp"

namespace engine {

// Left to right. Children span the inner height when `isExpandHeight`, otherwise they
// keep their height and sit at `childAlignment` (0 top, 0.5 centre, 1 bottom).
class HorizontalLayoutGroup : public LayoutGroup {
public:
    bool isExpandHeight = true;
    float childAlignment = 0.5f;

    Vector2 Arrange(const RectF& rect, std::span<RectTransform* const> children) override;
    bool fitsWidth() const override { return isFitToContent; }
};

}  // namespace engine
