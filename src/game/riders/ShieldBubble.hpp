#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BikeControllerAbstract;

// The shield bubble round a rider. Raised, it swells into place; while it holds it
// shimmers and a glint runs round its rim; through its last second it blinks, so a
// player sees it is about to go; released, it swells a touch as it fades away and then
// hides its object.
class ShieldBubble : public engine::Component {
public:
    engine::SpriteRenderer* bubble = nullptr;
    engine::Transform* glint = nullptr;  // turns round the rim; may be absent
    engine::SpriteRenderer* glintLook = nullptr;
    // Whose shield it is: its time left decides the blinking.
    const BikeControllerAbstract* rider = nullptr;
    float popTime = 0.22f;       // seconds to swell into place
    float fadeTime = 0.35f;      // seconds to fade out
    float warnTime = 1.0f;       // blinks while less than this is left
    float glintSpeed = -140.0f;  // degrees per second (clockwise)

    // Raised: the object shows and the bubble swells in, from scratch.
    void Show();
    // Released: fades out, then the object hides. A hidden bubble stays hidden.
    void Deactive();
    // Gone at once (a new life).
    void Hide();
    bool isFading() const { return isFading_; }
    // How opaque the bubble is drawn now (0..1).
    float opacity() const { return opacity_; }

    void Update() override;

private:
    void Pose(float scale, float alpha);

    float age_ = 0.0f;
    float fadeAge_ = 0.0f;
    bool isFading_ = false;
    float opacity_ = 0.0f;
};

}  // namespace game
