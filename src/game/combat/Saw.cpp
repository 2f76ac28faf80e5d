#include "game/combat/Saw.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void Saw::Update() {
    // Per second rather than per frame, so it spins alike at any refresh rate.
    transform()->SetLocalRotation(transform()->localRotation() + vel.z * time().deltaTime);
}

}  // namespace game
