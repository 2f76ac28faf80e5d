#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// Placeholder until its screen is built: opening it records the request only.
class RatePanel : public Panel {
public:
    static RatePanel* Instance;

    int openCount = 0;

    ~RatePanel() override;
    void PostInit() override { Instance = this; }
    void SetUp() { ++openCount; }
};

}  // namespace game
