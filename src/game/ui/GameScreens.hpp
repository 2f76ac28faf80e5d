#pragma once

namespace engine {
class Canvas;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class Home;
class MenuController;
class PanelManager;

// Builds the game's screens on the scene's UI: one canvas holding the home screen and,
// above it, the panel root with every pop-up (each initialised and hidden).
class GameScreens {
public:
    // Over the race HUD's canvas, whichever was switched on last.
    static constexpr int kSortOrder = 10;
    struct Built {
        engine::Canvas* canvas = nullptr;
        Home* home = nullptr;
        MenuController* menu = nullptr;
        PanelManager* panels = nullptr;
    };

    static Built Build(engine::Scene& scene, engine::GameObject* parent);
};

}  // namespace game
