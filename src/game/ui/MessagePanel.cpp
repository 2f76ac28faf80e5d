#include "game/ui/MessagePanel.hpp"

namespace game {

void MessagePanel::SetUp(const std::string& message, const std::string& title, bool setBackManually) {
    messageText = message;
    titleText = title;
    overrideBack = setBackManually;
}

}  // namespace game
