#include "game/combat/BloodEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

void BloodEffect::Active(engine::Vector3 pos) {
    transform()->SetPosition(pos);
    gameObject()->SetActive(true);
    if (ps != nullptr) {
        // A splash still emitting would carry on where it was; a new hit starts over here.
        ps->Stop(true);
        ps->Play(true);
    }
    Invoke("Deactive", kShowTime, [this] { Deactive(); });
}

}  // namespace game
