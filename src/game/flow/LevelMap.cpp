/*
 * Keeps a level's rounds as a list taken once from its child objects, switches the level on and
 * off, and tells which round's track an object belongs to.
 */
#include "game/flow/LevelMap.hpp"

#include "engine/core/Scene.hpp"

namespace game {

void LevelMap::Init(int) {
    if (isInit) return;
    isInit = true;
    rounds.assign(transform()->children().begin(), transform()->children().end());
    originRounds = rounds;
}

void LevelMap::SetUp(int levelNumber) {
    level = levelNumber;
    Active();
}

void LevelMap::Active() { gameObject()->SetActive(true); }

// Walks originRounds, the list as Init took it, so later changes to rounds cannot leave a round
// switched on.
void LevelMap::Deactive() {
    gameObject()->SetActive(false);
    for (engine::Transform* round : originRounds) round->gameObject()->SetActive(false);
}

// With a round of -1 no index is skipped, so an object under any listed round counts.
bool LevelMap::IsOtherRoundsTrack(const engine::Transform& object, int round) const {
    for (size_t i = 0; i < rounds.size(); ++i) {
        if (static_cast<int>(i) != round && rounds[i] != nullptr && object.IsChildOf(rounds[i])) return true;
    }
    return false;
}

}  // namespace game
