#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// Placeholder until its screen is built: opening it records the request only.
class LoadingPanel : public Panel, public engine::Published<LoadingPanel> {
public:
    int openCount = 0;

    void PostInit() override { Publish(); }
    void SetUp() { ++openCount; }
};

}  // namespace game
