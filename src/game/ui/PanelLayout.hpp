#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Vector2.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class UIFactory;
}  // namespace engine

namespace game {

// The common make-up of the game's pop-ups, so each panel only says what is on it.
class PanelLayout {
public:
    struct Action {
        std::string text;
        std::function<void()> onClick;
    };

    // Turns the panel's object into a modal pop-up over the whole screen: a dim layer
    // that takes every press, its own canvas (what changes on it redraws only it), the
    // open and close tween, and a card of `size` in the middle with `title` at its top.
    // Returns the card. A `title` of "" leaves the title out.
    static engine::Image* MakePopUp(engine::UIFactory& ui, engine::GameObject* panel, engine::Vector2 size,
                                    std::string_view title, engine::Label** titleOut = nullptr,
                                    bool isDimmed = true);
    // Buttons side by side, centred `bottom` units above the card's foot; the first is
    // the accent colour unless `isFirstAccent` is false. Returned in order.
    static std::vector<engine::Button*> ButtonRow(engine::UIFactory& ui, engine::GameObject* card,
                                                  std::vector<Action> actions, float bottom = 48.0f,
                                                  float width = 300.0f, bool isFirstAccent = true);
    // A wrapped text block across the card, its top `top` below the card's top.
    static engine::Label* TextBlock(engine::UIFactory& ui, engine::GameObject* card, std::string_view name,
                                    float top, float height, float size = 0.0f);
};

}  // namespace game
