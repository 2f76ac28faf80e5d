/*
 * Builds a title, a text block and an OK button, and shows whatever text SetUp is given.
 */
#include "game/ui/MessagePanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

void MessagePanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1000, 560}, "MESSAGE", &titleText);
    messageText = PanelLayout::TextBlock(ui, card->gameObject(), "Message", 150, 220);
    PanelLayout::ButtonRow(ui, card->gameObject(), {{"OK", [this] { Close(); }}});
}

void MessagePanel::SetUp(const std::string& message, const std::string& title, bool setBackManually) {
    message_ = message;
    title_ = title;
    if (messageText != nullptr) messageText->SetText(message);
    if (titleText != nullptr) titleText->SetText(title);
    // Must be set before Show, because Panel::Active reads the flag when it registers for the back
    // key and then clears it. It therefore holds for one opening only.
    overrideBack = setBackManually;
    Show();
}

}  // namespace game
