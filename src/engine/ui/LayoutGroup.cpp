/*
 * Stacks children in one line by handing each a finished rectangle through SetDriven, which
 * overrides the child's anchors until ReleaseDriven gives them back. Enabling or disabling the
 * group marks the layout dirty rather than moving children on the spot.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void LayoutGroup::SetDirty() { RectTransform::Of(gameObject())->MarkLayoutDirty(); }

void LayoutGroup::OnEnable() { SetDirty(); }

void LayoutGroup::OnDisable() {
    // The children go back to their own anchors.
    for (const Transform* child : transform()->children()) {
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->ReleaseDriven();
    }
    SetDirty();
}

Vector2 LayoutGroup::ArrangeLine(const RectF& rect, std::span<RectTransform* const> children, bool isVertical,
                                 bool isExpand, float alignment) const {
    const float start = isVertical ? rect.y + padding.top : rect.x + padding.left;
    const float crossStart = isVertical ? rect.x + padding.left : rect.y + padding.top;
    const float inner =
        isVertical ? rect.w - padding.left - padding.right : rect.h - padding.top - padding.bottom;
    float at = start;
    bool isFirst = true;
    for (RectTransform* child : children) {
        if (!isFirst) at += spacing;
        isFirst = false;
        const Vector2 size = child->sizeDelta();
        const float along = isVertical ? size.y : size.x;
        const float cross = isExpand ? inner : (isVertical ? size.x : size.y);
        // `alignment` shares out the spare room: inner 200, cross 80 and 0.5 start the child 60
        // in. With isExpand nothing is spare, so it has no effect.
        const float crossAt = crossStart + (inner - cross) * alignment;
        child->SetDriven(isVertical ? RectF{crossAt, at, cross, along} : RectF{at, crossAt, along, cross});
        at += along;
    }
    // Spacing only goes between children: three of 50 with spacing 10 and padding 5 + 5 need 180,
    // and no children need just the padding.
    const float total =
        (at - start) + (isVertical ? padding.top + padding.bottom : padding.left + padding.right);
    return isVertical ? Vector2{rect.w, total} : Vector2{total, rect.h};
}

}  // namespace engine
