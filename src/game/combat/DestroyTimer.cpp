/*
 * Runs a stopwatch on unscaled time and, once lifetime has passed, ends its object in the way
 * `ending` names; enabling the object or calling Restart arms it again.
 */
#include "game/combat/DestroyTimer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

void DestroyTimer::Restart() {
    startedAt_ = time().unscaledTime;
    isRunning_ = true;
}

void DestroyTimer::Update() {
    if (!isRunning_ || time().unscaledTime - startedAt_ <= lifetime) return;
    // Cleared before the ending runs: a parked object stays switched on and keeps updating, so the
    // ending would otherwise repeat every frame.
    isRunning_ = false;
    switch (ending) {
    case Ending::Destroy:
        scene().Destroy(gameObject());
        break;
    case Ending::Deactivate:
        gameObject()->SetActive(false);
        break;
    case Ending::Park:
        if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
        if (auto* look = GetComponentInChildren<engine::SpriteRenderer>()) look->SetEnabled(false);
        break;
    }
}

}  // namespace game
