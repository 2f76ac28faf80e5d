#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "game/ui/Panel.hpp"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// The screen between the menus and a level: an animated "LOADING", a bar and a tip.
// It covers the level being set up behind it and then fades itself away. It takes no
// part in the back stack: there is nothing for the back key to close while it shows.
class LoadingPanel : public Panel, public engine::Published<LoadingPanel> {
public:
    // Real time. With its close tween it is gone within the second the level takes to be
    // made behind it, so the race's countdown starts on time.
    static constexpr float kShowSeconds = 0.8f;
    static constexpr float kDotSeconds = 0.15f;

    engine::Label* tipText = nullptr;
    engine::Label* loadingText = nullptr;
    engine::Image* loadingBar = nullptr;
    std::vector<std::string> tips = {
        "Boost spends gas, and the tank refills a fifth at a time.",
        "A tap of duck keeps the bike tilted for a second.",
        "Take out every bot and the level is yours, wherever the finish line is.",
        "A chapter's last level brings a boss.",
        "Stars come for the win, for the kills and for the health you keep.",
        "Lost the window? The race waits for you.",
    };
    int openCount = 0;
    std::string tip;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp();
    void Show() override { Active(); }
    void Hide() override;
    void Active() override;
    void Update() override;

private:
    engine::Random tipRandom_{0x7195};
    float shownFor_ = 0.0f;
    int dots_ = -1;
};

}  // namespace game
