#pragma once

#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BikeControllerAbstract;

// Colours a rider by what ails it: a sickly green that pulses while it is poisoned (its
// poison colour), a pale ice blue while it is frozen, a flicker of scorch while it burns.
// Each eases in and out, so a status that ends does not snap back. The figure and the
// bike are tinted over their own colours (the far limbs stay a shade darker).
class RiderStatusLook : public engine::Component {
public:
    BikeControllerAbstract* rider = nullptr;
    engine::Color frostColor{0.7f, 0.88f, 1.0f, 1.0f};
    engine::Color scorchColor{1.0f, 0.6f, 0.42f, 1.0f};
    float easeIn = 0.15f;   // seconds to take on a status's colour
    float easeOut = 0.45f;  // seconds to lose it

    // How much of each status's colour shows now, 0..1.
    float poisonWeight() const { return poison_; }
    float frostWeight() const { return frost_; }
    float scorchWeight() const { return scorch_; }

    // Back to the rider's own colours at once (a new life).
    void Reset();

    void LateUpdate() override;

private:
    void Capture();
    void Paint();

    std::vector<engine::SpriteRenderer*> looks_;
    std::vector<engine::Color> base_;
    float poison_ = 0.0f;
    float frost_ = 0.0f;
    float scorch_ = 0.0f;
    float clock_ = 0.0f;
    bool isTinted_ = false;
};

}  // namespace game
