#pragma once

#include <string_view>

namespace game {

class GameUI;

// Builds the race HUD's widgets on the 1920 x 1080 canvas and fills GameUI's references:
// the stats card (name, health, gas) top left, level and lap top centre, coins and kills
// top right with the pause button, the progress bar with its markers below them, the
// weapon slots under the stats card, the boosters along the bottom between the touch
// controls, and what floats over the race (banners, badge, countdown, name tags, the
// off-screen indicators) on a layer of its own that goes when a panel covers the HUD.
//
// What changes during a race sits on small canvases of its own (the bars, the markers,
// the floating layer), so a frame redraws those and copies the rest as it was.
class GameUILayout {
public:
    static void Build(GameUI& ui);
    // A weapon kind's name as its slot shows it ("ROCKETS"), and as analytics spell it
    // ("RocketLauncher"); empty for an unknown kind.
    static std::string_view WeaponName(int kind);
    static std::string_view WeaponEnumName(int kind);
    // Where the controls sit (centres, canvas units), so that what is laid out around
    // them stays clear.
    static constexpr float kControlRadius = 92.0f;
    static constexpr float kFireRadius = 72.0f;
};

}  // namespace game
