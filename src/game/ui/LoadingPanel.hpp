#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// Placeholder until its screen is built: opening it records the request only.
class LoadingPanel : public Panel {
public:
    static LoadingPanel* Instance;

    int openCount = 0;

    ~LoadingPanel() override;
    void PostInit() override { Instance = this; }
    void SetUp() { ++openCount; }
};

}  // namespace game
