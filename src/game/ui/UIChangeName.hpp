#pragma once

#include "game/ui/Panel.hpp"

namespace engine {
class InputField;
}

namespace game {

// The player-name editor. The name is the player's own text: it is shown as typed,
// markup and all, never read as markup.
class UIChangeName : public Panel, public engine::Published<UIChangeName> {
public:
    static constexpr int kMaxLength = 16;

    engine::InputField* inputField = nullptr;
    bool fromSettings = false;
    bool isFromHome = false;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override;
    void Setup(bool fromSettingsPanel, bool fromHome);
    void OnOkBtClk();
    void OnCloseBtClk();
    void Deactive() override;
    void OnBack() override { OnCloseBtClk(); }
};

}  // namespace game
