#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace game {

// The generic message box.
class MessagePanel : public Panel, public engine::Published<MessagePanel> {
public:
    std::string messageText;
    std::string titleText;

    void PostInit() override { Publish(); }
    void SetUp(const std::string& message, const std::string& title, bool setBackManually);
};

}  // namespace game
