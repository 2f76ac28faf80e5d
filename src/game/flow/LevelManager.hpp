#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class LevelMap;

// The level catalogue: its first child holds one level map per numbered level in
// play order; the tutorial map is referenced on its own.
class LevelManager : public engine::Component {
public:
    engine::Transform* endlessModeHolder = nullptr;
    engine::Transform* challengeModeHolder = nullptr;
    engine::Transform* arenaModeHolder = nullptr;
    std::vector<std::vector<LevelMap*>> maps;
    LevelMap* selectedLevelMap = nullptr;
    LevelMap* tutLevelMap = nullptr;
    int currentLevel = 0;
    bool isChallenge = false;
    bool isInit = false;

    void Init();
    void SetUp(int level, int mode);
    int GetTotalLevel(int mode) const;
};

}  // namespace game
