#pragma once

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/ui/GraphicMesh.hpp"

namespace engine {

class RectTransform;
class UISystem;

// Something a canvas draws for its object: an Image, a Label. Looks are set through
// setters so that the canvas knows what changed; a graphic rebuilds its triangles only
// when its looks, its rectangle or the screen's pixel size changed.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color);
    // Multiplied with the colour: the pressed and disabled looks of a widget.
    Color tint() const { return tint_; }
    void SetTint(Color tint);
    RectTransform* rectTransform() const { return rect_; }

    // The looks changed; rebuilt before the next draw.
    void SetDirty();
    bool isDirty() const { return isDirty_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Fills `out` for `rect` (layout coordinates); `ui` offers the tessellator, text
    // measuring and the pixel size.
    virtual void Populate(GraphicMesh& out, const RectF& rect, UISystem& ui) = 0;
    Color FinalColor() const { return color_ * tint_; }

private:
    friend class Canvas;
    const GraphicMesh& Built(UISystem& ui);

    RectTransform* rect_ = nullptr;
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool isDirty_ = true;
    RectF builtRect_;
    float builtPixelSize_ = 0.0f;
    GraphicMesh mesh_;
};

}  // namespace engine
