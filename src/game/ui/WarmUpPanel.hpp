#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// The booster offer before a level. Until its screen exists it lets every level
// start straight away.
class WarmUpPanel : public Panel, public engine::Published<WarmUpPanel> {
public:
    bool isPlaying = true;  // false exactly when the player left for the level menu
    int level = 0;

    void PostInit() override { Publish(); }
    void SetUp(int levelNumber);
    void UpdateAmount() {}
};

}  // namespace game
