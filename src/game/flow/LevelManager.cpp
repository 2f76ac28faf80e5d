/*
 * Gathers the scene's level maps once and starts one on request. Init parses the round-cap
 * setting, passes each map its cap and links the maps in play order. SetUp then looks a map up by
 * number, prepares it and shows it, so Init has to run first to fill the list.
 */
#include "game/flow/LevelManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/flow/RoundCaps.hpp"

namespace game {

void LevelManager::Init() {
    if (isInit) return;
    isInit = true;
    maps.clear();

    // Pairs read before a faulty item stay in caps, so a partly bad setting still caps those
    // levels.
    const std::string text = engine::SettingsStore::Instance->GetString("LevelConfig", "");
    const RoundCaps caps = RoundCaps::Parse(text);
    // An absent setting is the usual case, not worth an error line.
    if (!caps.error.empty() && !text.empty()) engine::Log::Error("LevelConfig: " + caps.error);

    challengeModeHolder = transform()->GetChild(0);
    std::vector<LevelMap*> list;
    if (challengeModeHolder != nullptr) {
        for (int i = 0; i < challengeModeHolder->childCount(); ++i) {
            auto* map = challengeModeHolder->GetChild(i)->gameObject()->GetComponent<LevelMap>();
            if (map == nullptr) continue;
            if (!list.empty()) list.back()->next = map;
            map->Init(caps.CapFor(i + 1));
            list.push_back(map);
        }
    }
    if (tutLevelMap != nullptr) tutLevelMap->Init(-1);
    // Exactly one list is stored, so after Init only mode 0 has levels.
    maps.push_back(std::move(list));
}

void LevelManager::SetUp(int level, int mode) {
    LevelMap* map = nullptr;
    // Level 0 picks the tutorial and leaves currentLevel as it was; numbered levels count from 1,
    // so level 3 reads index 2.
    if (level != 0) {
        isChallenge = false;
        currentLevel = level;
        map = maps[static_cast<size_t>(mode)][static_cast<size_t>(level - 1)];
    } else {
        map = tutLevelMap;
    }
    selectedLevelMap = map;
    map->SetUp(level);
    map->Show();
}

int LevelManager::GetTotalLevel(int mode) const {
    if (mode < 0 || mode >= static_cast<int>(maps.size())) return 0;
    return static_cast<int>(maps[static_cast<size_t>(mode)].size());
}

}  // namespace game
