#pragma once

#include "engine/physics/Collider2D.hpp"

namespace engine {

// A circle centred on `offset`. A non-uniform scale uses its larger axis.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool HaveShapeSettingsChanged() const override;
    void RememberShapeSettings() override;

private:
    float appliedRadius_ = 0.0f;
};

}  // namespace engine
