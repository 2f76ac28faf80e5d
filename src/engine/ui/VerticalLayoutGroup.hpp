#pragma once

#include "engine/ui/LayoutGroup.hpp"

namespace engine {

// Top to bottom. Children span the inner width when `isExpandWidth`, otherwise they keep
// their width and sit at `childAlignment` (0 left, 0.5 centre, 1 right).
class VerticalLayoutGroup : public LayoutGroup {
public:
    bool isExpandWidth = true;
    float childAlignment = 0.5f;

    Vector2 Arrange(const RectF& rect, std::span<RectTransform* const> children) override;
    bool fitsHeight() const override { return isFitToContent; }
};

}  // namespace engine
