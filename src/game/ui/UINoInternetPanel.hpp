#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// The no-connection notice. Nothing in the game needs the network to play, so nothing
// opens it yet; it is ready for the features that will.
class UINoInternetPanel : public Panel, public engine::Published<UINoInternetPanel> {
public:
    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp() { Show(); }
};

}  // namespace game
