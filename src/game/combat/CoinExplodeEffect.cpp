/*
 * Plays a main particle system and its debris together at a point, then hides the object through a
 * delayed DonePlay.
 */
#include "game/combat/CoinExplodeEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

void CoinExplodeEffect::Active(engine::Vector3 pos) {
    gameObject()->SetActive(true);
    transform()->SetPosition(pos);
    // ps is null when content lacks the effect; the timer below still frees the instance.
    if (ps != nullptr) ps->Play(false);
    isUsing = true;
    for (engine::ParticleSystem* d : debris) d->Play(false);
    Invoke("DonePlay", kPlayTime, [this] { DonePlay(); });
}

void CoinExplodeEffect::DonePlay() {
    isUsing = false;
    Deactive();
}

}  // namespace game
