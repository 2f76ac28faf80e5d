#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// Placeholder until its screen is built: opening it records the request only.
class LevelSelectPanel : public Panel {
public:
    static LevelSelectPanel* Instance;

    int openCount = 0;

    ~LevelSelectPanel() override;
    void PostInit() override { Instance = this; }
    void SetUp() { ++openCount; }
};

}  // namespace game
