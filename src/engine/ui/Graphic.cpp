/*
 * Keeps a graphic's mesh between draws. Setters that really change a value mark it dirty and
 * notify the rect transform; Built then refills the mesh through Populate when next asked for it.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

void Graphic::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    SetDirty();
}

void Graphic::SetTint(Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    SetDirty();
}

void Graphic::SetDirty() {
    isDirty_ = true;
    if (rect_ != nullptr) rect_->MarkPaintDirty();
}

void Graphic::Awake() {
    rect_ = RectTransform::Of(gameObject());
    rect_->Attach(this);
}

// Showing or hiding changes what the canvas draws but not the mesh, so isDirty_ stays untouched.
void Graphic::OnEnable() {
    if (rect_ != nullptr) rect_->MarkPaintDirty();
}

void Graphic::OnDisable() {
    if (rect_ != nullptr) rect_->MarkPaintDirty();
}

void Graphic::OnDestroy() {
    if (rect_ != nullptr) rect_->Detach(this);
}

const GraphicMesh& Graphic::Built(UISystem& ui) {
    const RectF& rect = rect_->rect_;
    if (isDirty_ || !(rect == builtRect_) || builtPixelSize_ != ui.pixelSize()) {
        mesh_.Clear();
        // Set before Populate, since the tessellator is shared through the UISystem.
        ui.tessellator().SetPixelSize(ui.pixelSize());
        Populate(mesh_, rect, ui);
        builtRect_ = rect;
        builtPixelSize_ = ui.pixelSize();
        isDirty_ = false;
    }
    return mesh_;
}

}  // namespace engine
