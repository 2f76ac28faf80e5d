#pragma once

#include <string>
#include <vector>

namespace game {

// Opens a screen by its name, as its own button would: for the command line's --panel
// (screenshots, scripted checks) and for tests.
class PanelOpener {
public:
    // "Home", "PausePanel" (needs a race), "SettingPanel", "QuitPanel", ...
    static const std::vector<std::string>& Names();
    static bool IsKnown(const std::string& name);
    // Whether the screen needs a race under way.
    static bool NeedsRace(const std::string& name);
    // False when it is not known or cannot open now.
    static bool Open(const std::string& name);
};

}  // namespace game
