#include "engine/render/TextRenderer.hpp"

#include "engine/render/DrawList.hpp"
#include "engine/render/NullRenderer.hpp"

namespace engine {

void TextRenderer::Draw(DrawList& list, const Affine2& world) {
    if (text.empty() || style.color.a <= 0.0f) return;
    list.AddText(text, world.Apply(offset), style);
}

bool TextRenderer::GetWorldBounds(const Affine2& world, Bounds2& out) const {
    // Glyph widths are the renderer's business; a generous estimate is enough to cull.
    const Vector2 size = NullRenderer::EstimateText(text, style.size) * 1.5f;
    const Vector2 anchor = world.Apply(offset);
    const float margin =
        style.outlineWidth + std::fabs(style.shadowOffset.x) + std::fabs(style.shadowOffset.y);
    out = Bounds2::FromCenter(anchor, {size.x + margin, size.y + margin});
    return true;
}

}  // namespace engine
