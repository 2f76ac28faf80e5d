/*
 * Builds a pop-up with a fixed connection message and an OK button that closes it; the button's
 * callback captures the panel, which must therefore outlive the button.
 */
#include "game/ui/UINoInternetPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

void UINoInternetPanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1000, 520}, "NO CONNECTION");
    PanelLayout::TextBlock(ui, card->gameObject(), "Message", 150, 180)
        ->SetText("Check your connection and try again.");
    PanelLayout::ButtonRow(ui, card->gameObject(), {{"OK", [this] { Close(); }}});
}

}  // namespace game
