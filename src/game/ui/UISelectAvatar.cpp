/*
 * Builds a pop-up titled AVATAR that only shows a message; its OK button closes the panel through
 * a captured pointer and changes no setting or profile value.
 */
#include "game/ui/UISelectAvatar.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

void UISelectAvatar::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {900, 480}, "AVATAR");
    PanelLayout::TextBlock(ui, card->gameObject(), "Message", 150, 140)
        ->SetText("Choosing an avatar comes later.");
    PanelLayout::ButtonRow(ui, card->gameObject(), {{"OK", [this] { Close(); }}});
}

}  // namespace game
