#include "game/ui/MessagePanel.hpp"

namespace game {

MessagePanel* MessagePanel::Instance = nullptr;

MessagePanel::~MessagePanel() {
    if (Instance == this) Instance = nullptr;
}

void MessagePanel::SetUp(const std::string& message, const std::string& title, bool setBackManually) {
    messageText = message;
    titleText = title;
    overrideBack = setBackManually;
}

}  // namespace game
