#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// Placeholder until its screen is built: opening it records the request only.
class RatePanel : public Panel, public engine::Published<RatePanel> {
public:
    int openCount = 0;

    void PostInit() override { Publish(); }
    void SetUp() { ++openCount; }
};

}  // namespace game
