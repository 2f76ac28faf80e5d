/*
 * Arranges children as a column by passing its settings to the shared ArrangeLine.
 */
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace engine {

Vector2 VerticalLayoutGroup::Arrange(const RectF& rect, std::span<RectTransform* const> children) {
    return ArrangeLine(rect, children, true, isExpandWidth, childAlignment);
}

}  // namespace engine
