#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/input/ActionId.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/Shape.hpp"

namespace engine {
class CanvasPainter;
class Input;
}  // namespace engine

namespace game {

struct GameContent;

// Draws the result screen after a race and turns clicks, taps, keys and pad buttons on
// it into game actions, and shows notices (a damaged profile, a screenshot) on any
// screen. The race HUD is GameUI's own; home, pause and the pop-ups are panels
// (GameScreens).
class HudPainter : public engine::Component {
public:
    enum class Screen { None, Home, Race, Pause, Result };

    const GameContent* content = nullptr;
    // Window points to the 1920 x 1080 canvas; the app sets it from its window.
    std::function<engine::Vector2(engine::Vector2)> toCanvas;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    Screen screen() const;

    void Paint(engine::CanvasPainter& painter);
    // A line for the player (a damaged profile moved aside, say), shown for a while on any screen.
    void ShowNotice(const std::string& text);
    bool hasNotice() const;
    // Where a pointer at these window points lands on the canvas.
    engine::Vector2 ToCanvas(engine::Vector2 window) const;

private:
    struct Button {
        engine::RectF rect;
        std::string label;
        std::function<void()> onPress;
        engine::Color color;
    };

    void BuildButtons(Screen s);
    void HandleButtons();
    void PaintResult(engine::CanvasPainter& p);
    void PaintButtons(engine::CanvasPainter& p);
    void PaintStar(engine::CanvasPainter& p, engine::Vector2 c, float r, bool filled);
    int TotalLevels() const;

    engine::Input* input_ = nullptr;
    int overlay_ = 0;
    std::vector<std::string> notices_;
    double noticeUntil_ = -1.0;
    Screen builtFor_ = Screen::None;
    std::vector<Button> buttons_;
    int focused_ = 0;
    engine::ActionId back_, confirm_, left_, right_, up_, down_, retry_;
    engine::Shape star_;
};

}  // namespace game
