#pragma once

#include "game/ui/Panel.hpp"

namespace engine {
class Label;
}

namespace game {

// A lighter in-level menu (home, retry, carry on) for levels that need no pause.
class OptionPanel : public Panel, public engine::Published<OptionPanel> {
public:
    engine::Label* levelText = nullptr;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp();
    void Close() override;
    void BackHome();
    void Retry();
    void SelectLevel() { Close(); }
};

}  // namespace game
