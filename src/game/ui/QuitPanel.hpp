#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace engine {
class Label;
}

namespace game {

// "Do you want to quit now?", from the home screen's back key or its quit button.
class QuitPanel : public Panel, public engine::Published<QuitPanel> {
public:
    engine::Label* messageText = nullptr;
    std::string message;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp();
    void ShowAfterAd() override;
    void Close() override;
    // Leaves the game: the frame loop ends after this frame.
    void Quit();
};

}  // namespace game
