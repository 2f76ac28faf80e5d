/*
 * Fills a pop-up with a closing message and an OK button that closes it; SetUp sets the text and
 * then shows the panel.
 */
#include "game/ui/FinishEndlessPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

void FinishEndlessPanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1100, 560}, "WELL DONE!");
    messageText = PanelLayout::TextBlock(ui, card->gameObject(), "Message", 150, 220, 40);
    PanelLayout::ButtonRow(ui, card->gameObject(), {{"OK", [this] { Close(); }}});
}

void FinishEndlessPanel::SetUp(const std::string& text) {
    // Kept as well as drawn, so the text is there even without a label.
    message = text;
    if (messageText != nullptr) messageText->SetPlainText(text);
    Show();
}

}  // namespace game
