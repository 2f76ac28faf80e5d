#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace game {

// The generic message box.
class MessagePanel : public Panel {
public:
    static MessagePanel* Instance;

    std::string messageText;
    std::string titleText;

    ~MessagePanel() override;
    void PostInit() override { Instance = this; }
    void SetUp(const std::string& message, const std::string& title, bool setBackManually);
};

}  // namespace game
