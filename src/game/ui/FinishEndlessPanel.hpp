#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace game {

// Shown after the last level of the catalogue.
class FinishEndlessPanel : public Panel, public engine::Published<FinishEndlessPanel> {
public:
    std::string message;

    void PostInit() override { Publish(); }
    void SetUp(const std::string& text) { message = text; }
};

}  // namespace game
