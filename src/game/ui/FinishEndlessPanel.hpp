#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace game {

// Shown after the last level of the catalogue.
class FinishEndlessPanel : public Panel {
public:
    static FinishEndlessPanel* Instance;

    std::string message;

    ~FinishEndlessPanel() override;
    void PostInit() override { Instance = this; }
    void SetUp(const std::string& text) { message = text; }
};

}  // namespace game
