#pragma once

#include "engine/physics/Collider2D.hpp"

namespace engine {

// A box centred on `offset`, optionally with rounded corners that grow it by edgeRadius.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};
    float edgeRadius = 0.0f;

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool HaveShapeSettingsChanged() const override;
    void RememberShapeSettings() override;

private:
    Vector2 appliedSize_;
    float appliedEdgeRadius_ = 0.0f;
};

}  // namespace engine
