/*
 * Records which level is on offer and marks it as playing.
 */
#include "game/ui/WarmUpPanel.hpp"

namespace game {

void WarmUpPanel::SetUp(int levelNumber) {
    level = levelNumber;
    isPlaying = true;
}

}  // namespace game
