#pragma once

#include <vector>

#include "game/ui/Panel.hpp"

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine

namespace game {

// The way into a level from the menus: every level of the catalogue as a button with
// its stars, the locked ones greyed out. (Chapters and their pictures come later.)
class LevelSelectPanel : public Panel, public engine::Published<LevelSelectPanel> {
public:
    std::vector<engine::Button*> levelButtons;
    std::vector<engine::Label*> starTexts;
    int openCount = 0;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp();
    void Close() override;
    // Starts level `level` (1-based) as its button does.
    void Play(int level);

private:
    engine::GameObject* grid_ = nullptr;
    void Fill();
};

}  // namespace game
