/*
 * Places children on a fixed grid: ColumnsFor settles how many cells fit a row, then Arrange
 * drives each child to its cell and returns the size used.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace engine {

int GridLayoutGroup::ColumnsFor(float width) const {
    if (columns > 0) return columns;
    const float per = cellSize.x + columnSpacing;
    if (per <= 0.0f) return 1;
    // N cells need only N - 1 gaps, hence the extra spacing: 640 wide, cells 200, gap 20 gives 660
    // / 220 = 3.
    return std::max(1, static_cast<int>(std::floor((width + columnSpacing) / per)));
}

Vector2 GridLayoutGroup::Arrange(const RectF& rect, std::span<RectTransform* const> children) {
    const float inner = rect.w - padding.left - padding.right;
    const int cols = ColumnsFor(inner);
    const int n = static_cast<int>(children.size());
    // Rounds up: 7 children in 3 columns make 3 rows, none make 0.
    const int rows = (n + cols - 1) / cols;
    const float rowWidth =
        static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * columnSpacing;
    // An overfull row starts at the left padding.
    const float x0 = rect.x + padding.left + std::max(0.0f, inner - rowWidth) * 0.5f;
    const float y0 = rect.y + padding.top;
    for (int i = 0; i < n; ++i) {
        const int col = i % cols;
        const int row = i / cols;
        children[static_cast<size_t>(i)]->SetDriven(
            {x0 + static_cast<float>(col) * (cellSize.x + columnSpacing),
             y0 + static_cast<float>(row) * (cellSize.y + spacing), cellSize.x, cellSize.y});
    }
    const float height =
        rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing : 0.0f;
    return {rect.w, height + padding.top + padding.bottom};
}

}  // namespace engine
