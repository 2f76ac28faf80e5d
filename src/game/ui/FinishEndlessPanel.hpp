#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace engine {
class Label;
}

namespace game {

// Shown after the last level of the catalogue.
class FinishEndlessPanel : public Panel, public engine::Published<FinishEndlessPanel> {
public:
    std::string message;
    engine::Label* messageText = nullptr;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp(const std::string& text);
};

}  // namespace game
