#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// The options screen; it owns the sound-effects switch the riders consult.
class SettingPanel : public Panel, public engine::Published<SettingPanel> {
public:
    bool isSFXEnabled = true;

    void PostInit() override;
    // The switches; each gives back whether it is now on.
    bool SFXToggle();
    bool MusicToggle();
};

}  // namespace game
