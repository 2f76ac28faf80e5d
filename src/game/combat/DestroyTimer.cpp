#include "game/combat/DestroyTimer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace game {

void DestroyTimer::OnEnable() { startedAt_ = time().unscaledTime; }

void DestroyTimer::Update() {
    if (time().unscaledTime - startedAt_ <= lifetime) return;
    if (deactivateOnly) {
        gameObject()->SetActive(false);
    } else {
        scene().Destroy(gameObject());
    }
}

}  // namespace game
