/*
 * Lays children in one row through the shared ArrangeLine, passing its own settings.
 */
#include "engine/ui/HorizontalLayoutGroup.hpp"

namespace engine {

Vector2 HorizontalLayoutGroup::Arrange(const RectF& rect, std::span<RectTransform* const> children) {
    return ArrangeLine(rect, children, false, isExpandHeight, childAlignment);
}

}  // namespace engine
