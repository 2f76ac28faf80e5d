#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/UITheme.hpp"

namespace engine {

class Button;
class Canvas;
class FocusScope;
class GameObject;
class Image;
class Label;
class RectTransform;
class Scene;
class ScrollRect;
class Slider;
class Toggle;
class Transform;
class UITween;

// Builds widgets with the theme's looks, each as a small object tree under `parent`.
// Everything comes back placed in the middle of its parent at a sensible size; move it
// with its RectTransform:
//
//   UIFactory ui(scene);
//   Canvas* canvas = ui.MakeCanvas("Home");
//   Image* panel = ui.MakePanel(canvas->gameObject(), "Card");
//   panel->rectTransform()->PlaceAt({0.5f, 0.5f}, {0, 0}, {1000, 580});
//   ui.MakeScope(panel->gameObject());                  // a modal panel
//   Label* title = ui.MakeLabel(panel->gameObject(), "Title", "YOU WON!", 120, ui.theme().gold);
//   title->rectTransform()->PlaceAt({0.5f, 0}, {0, 40}, {900, 140});
//   Button* next = ui.MakeButton(panel->gameObject(), "Next", "NEXT", [] { ... });
//   next->rectTransform()->PlaceAt({0.5f, 1}, {0, -40}, {340, 96});
class UIFactory {
public:
    // Looks come from the scene's UISystem theme, or from `theme` when given.
    explicit UIFactory(Scene& scene, const UITheme* theme = nullptr);

    const UITheme& theme() const { return theme_; }
    Scene& scene() const { return scene_; }

    // A full-screen root canvas (1920 x 1080) with a non-modal scope.
    Canvas* MakeCanvas(std::string name, int sortOrder = 0, Transform* parent = nullptr);
    // A bare UI object filling its parent, for grouping.
    RectTransform* MakeRect(GameObject* parent, std::string name);
    // A focus scope on `panel` (input goes only to the topmost open one).
    FocusScope* MakeScope(GameObject* panel, bool isModal = true);
    // The open and close tween of `panel`.
    UITween* AddTween(GameObject* panel);

    Image* MakeImage(GameObject* parent, std::string name, Color color);
    // A rounded dark card, see-through unless `isOpaque`.
    Image* MakePanel(GameObject* parent, std::string name, bool isOpaque = false);
    // Bold white text ringed in ink; `size` 0 is the theme's text size.
    Label* MakeLabel(GameObject* parent, std::string name, std::string_view markup, float size = 0.0f,
                     Color color = Color::White());
    // A rounded button with a shadow and a centred label (the label is the child "Label").
    Button* MakeButton(GameObject* parent, std::string name, std::string_view text,
                       std::function<void()> onClick, Color fill = Color::Clear());
    // A round, see-through HUD control held while touched; keys and pads never focus it.
    Button* MakeHoldButton(GameObject* parent, std::string name, std::string_view text, float radius);
    // A sliding switch; `text` (may be empty) sits to its left.
    Toggle* MakeToggle(GameObject* parent, std::string name, std::string_view text, bool isOn,
                       std::function<void(bool)> onValueChanged);
    Slider* MakeSlider(GameObject* parent, std::string name, float min, float max, float value,
                       std::function<void(float)> onValueChanged);
    // A bar (health, gas, progress): a rounded track and the returned fill image, whose
    // fill amount is the bar's value.
    Image* MakeBar(GameObject* parent, std::string name, Color fill, Color track = Color::Clear());
    // A clipped viewport whose content (ScrollRect::content()) stacks its children down
    // (or across) with `spacing` between them.
    ScrollRect* MakeScrollList(GameObject* parent, std::string name, bool isVertical = true,
                               float spacing = 16.0f);
    // The same with the content laid out as a grid of `cell`-sized cells.
    ScrollRect* MakeScrollGrid(GameObject* parent, std::string name, Vector2 cell, float spacing = 16.0f);
    InputField* MakeInputField(GameObject* parent, std::string name, std::string_view placeholder,
                               int maxLength,
                               InputField::CharacterSet characterSet = InputField::CharacterSet::Any);

private:
    GameObject* Make(GameObject* parent, std::string name);
    void StyleText(Label* label, float size) const;

    Scene& scene_;
    UITheme theme_;
};

}  // namespace engine
