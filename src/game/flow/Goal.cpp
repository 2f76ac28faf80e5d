/*
 * Passes a living bike that enters the finish trigger to the selected level map. The `bikes` list
 * remembers who has been handled, so later contacts of the same bike do nothing until Clear()
 * empties it.
 */
#include "game/flow/Goal.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

void Goal::OnTriggerEnter2D(engine::Collider2D* other) {
    auto* bike = other->gameObject()->GetComponentInParent<BikeControllerAbstract>();
    if (bike == nullptr || bike->isDead) return;
    if (std::find(bikes.begin(), bikes.end(), bike) != bikes.end()) return;
    // Recorded even when no map is selected.
    bikes.push_back(bike);
    LevelMap* map = GameController::Instance->levelManager->selectedLevelMap;
    if (map == nullptr) return;
    if (bike->gameObject()->CompareTag("Player")) {
        map->Check(this, gameObject());
    } else if (bike->gameObject()->CompareTag("Enemy")) {
        map->Check(bike, bike->gameObject());
    }
}

}  // namespace game
