#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// Placeholder until its screen is built: opening it records the request only.
class LevelSelectPanel : public Panel, public engine::Published<LevelSelectPanel> {
public:
    int openCount = 0;

    void PostInit() override { Publish(); }
    void SetUp() { ++openCount; }
};

}  // namespace game
