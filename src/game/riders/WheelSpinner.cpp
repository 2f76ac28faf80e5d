#include "game/riders/WheelSpinner.hpp"

#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace game {

void WheelSpinner::Update() {
    if (body == nullptr || radius <= 0.0f) return;
    // Rolling without slipping: the rim turns clockwise as the bike moves right.
    angle_ -= body->velocity().x / radius * engine::Mathf::Rad2Deg * time().deltaTime;
    if (angle_ < -360.0f) angle_ += 360.0f;
    transform()->SetLocalRotation(angle_);
}

}  // namespace game
