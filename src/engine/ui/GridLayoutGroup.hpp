#pragma once

#include "engine/ui/LayoutGroup.hpp"

namespace engine {

// Cells of one size in rows, left to right then top to bottom (a level grid, a shop
// page); `columns` 0 fits as many as the width holds. Fitting grows the height.
// `spacing` is between rows, `columnSpacing` between the cells of a row; the cells of a
// row are centred in the width.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{200.0f, 200.0f};
    float columnSpacing = 0.0f;
    int columns = 0;

    Vector2 Arrange(const RectF& rect, std::span<RectTransform* const> children) override;
    bool fitsHeight() const override { return isFitToContent; }
    int ColumnsFor(float width) const;
};

}  // namespace engine
