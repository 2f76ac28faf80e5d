/*
 * Plays a blast's main particle system and its debris together, and returns the instance to idle
 * from Update once all of them have stopped.
 */
#include "game/combat/ExplodeEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

void ExplodeEffect::Active(engine::Vector3 pos) {
    gameObject()->SetActive(true);
    transform()->SetPosition(pos);
    if (ps != nullptr) ps->Play(false);
    isUsing = true;
    for (engine::ParticleSystem* d : debris) d->Play(false);
    Feel(pos, kJolt);
}

void ExplodeEffect::DonePlay() {
    isUsing = false;
    Deactive();
}

void ExplodeEffect::Update() {
    if (!isUsing) return;
    // One system still playing keeps the instance busy, so debris that outlasts the main burst is
    // not cut off.
    if (ps != nullptr && ps->isPlaying()) return;
    for (const engine::ParticleSystem* d : debris) {
        if (d->isPlaying()) return;
    }
    DonePlay();
}

}  // namespace game
