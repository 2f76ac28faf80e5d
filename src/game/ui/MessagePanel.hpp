#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace engine {
class Label;
}

namespace game {

// The generic message box: a title, a few lines and OK.
class MessagePanel : public Panel, public engine::Published<MessagePanel> {
public:
    engine::Label* messageText = nullptr;
    engine::Label* titleText = nullptr;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp(const std::string& message, const std::string& title, bool setBackManually);
    // What is on show (kept when the panel has no widgets, in tests).
    const std::string& message() const { return message_; }
    const std::string& title() const { return title_; }

private:
    std::string message_;
    std::string title_;
};

}  // namespace game
