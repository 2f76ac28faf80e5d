#pragma once

#include <string>

#include "game/ui/Panel.hpp"

namespace engine {
class Label;
}

namespace game {

// The race's pause menu: the game's clock stops and the music goes down while it is up.
class PausePanel : public Panel, public engine::Published<PausePanel> {
public:
    engine::Label* levelText = nullptr;
    std::string levelLine;
    float vol = 0.0f;  // the music volume from before the pause

private:
    int openedFrame_ = -1;

public:
    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void Update() override;
    void SetUp();
    void Close() override;
    // The back key resumes: closing alone would leave the race frozen with no menu.
    void OnBack() override { Resume(); }
    void Resume();
    void Retry();
    void BackHome();
    void SelectLevel();
    void Setting();

    static std::string LevelLine(int level);
};

}  // namespace game
