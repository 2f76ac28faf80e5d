/*
 * Assembles ready-styled widgets out of scene objects, rects, graphics and behaviour components.
 * The builders share one path: create the object, give it a default place, add its graphics and
 * child parts, then add the widget component and wire the parts to it. Colours and many of the
 * sizes come from a theme copied at construction, so later changes to the source theme don't reach
 * this factory. Toggles and sliders get their start value before their callback, so building one
 * notifies nobody.
 */
#include "engine/ui/UIFactory.hpp"

#include <utility>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/UITween.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace engine {

UIFactory::UIFactory(Scene& scene, const UITheme* theme) : scene_(scene) {
    // A given theme wins over the scene's. With neither a theme nor a UISystem, theme_ keeps its
    // default values.
    if (theme != nullptr) {
        theme_ = *theme;
    } else if (auto* ui = scene.GetSystem<UISystem>()) {
        theme_ = ui->theme();
    }
}

GameObject* UIFactory::Make(GameObject* parent, std::string name) {
    GameObject* go = scene_.CreateObject(std::move(name), parent);
    // Called for its effect, so the builders can count on a RectTransform before they add graphics
    // or children.
    RectTransform::Of(go);
    return go;
}

void UIFactory::StyleText(Label* label, float size) const {
    // The outline width is a share of the font size, so large titles and small captions look
    // equally heavy.
    label->SetFontSize(size).SetBold(theme_.isTextBold).SetOutline(size * theme_.textOutline, theme_.ink);
}

Canvas* UIFactory::MakeCanvas(std::string name, int sortOrder, Transform* parent) {
    GameObject* go = scene_.CreateObject(std::move(name), parent);
    RectTransform::Of(go)->Stretch();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
}

RectTransform* UIFactory::MakeRect(GameObject* parent, std::string name) {
    RectTransform* rt = RectTransform::Of(Make(parent, std::move(name)));
    rt->Stretch();
    return rt;
}

FocusScope* UIFactory::MakeScope(GameObject* panel, bool isModal) {
    auto* scope = panel->GetComponent<FocusScope>();
    // One scope per panel: a second call reuses it and overwrites its modal flag.
    if (scope == nullptr) scope = panel->AddComponent<FocusScope>();
    scope->isModal = isModal;
    return scope;
}

UITween* UIFactory::AddTween(GameObject* panel) {
    auto* tween = panel->GetComponent<UITween>();
    // An existing tween is returned with its settings untouched, so calling this twice is
    // harmless.
    return tween != nullptr ? tween : panel->AddComponent<UITween>();
}

Image* UIFactory::MakeImage(GameObject* parent, std::string name, Color color) {
    GameObject* go = Make(parent, std::move(name));
    // Fills the parent by default; builders that need a fixed size call PlaceAt on the result
    // afterwards.
    RectTransform::Of(go)->Stretch();
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Image* UIFactory::MakePanel(GameObject* parent, std::string name, bool isOpaque) {
    Image* image = MakeImage(parent, std::move(name), isOpaque ? theme_.panelOpaque : theme_.panel);
    image->SetRounded(theme_.panelRadius);
    image->rectTransform()->PlaceAt({0.5f, 0.5f}, {}, {1000.0f, 600.0f});
    return image;
}

Label* UIFactory::MakeLabel(GameObject* parent, std::string name, std::string_view markup, float size,
                            Color color) {
    GameObject* go = Make(parent, std::move(name));
    auto* label = go->AddComponent<Label>();
    // Zero or a negative size means the theme's. The box below is one and a half times as high as
    // the text: size 40 gives a height of 60.
    const float s = size > 0.0f ? size : theme_.textSize;
    StyleText(label, s);
    label->SetColor(color);
    label->SetText(markup);
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {800.0f, s * 1.5f});
    return label;
}

Button* UIFactory::MakeButton(GameObject* parent, std::string name, std::string_view text,
                              std::function<void()> onClick, Color fill) {
    GameObject* go = Make(parent, std::move(name));
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {340.0f, 96.0f});
    auto* image = go->AddComponent<Image>();
    // A fill with zero alpha, as the default argument is meant to be, selects the accent colour,
    // so a fully transparent fill can't be asked for here.
    image->SetColor(fill.a > 0.0f ? fill : theme_.accent);
    image->SetRounded(theme_.buttonRadius)
        .SetOutline(theme_.buttonOutline, theme_.ink)
        .SetShadow(theme_.shadowOffset, theme_.shadow);
    auto* button = go->AddComponent<Button>();
    button->onClick = std::move(onClick);
    button->SetTargetGraphic(image);
    // Fields not set here, such as the focused tint, keep the defaults in Looks.
    Selectable::Looks looks;
    looks.pressed = theme_.pressedTint;
    looks.disabled = theme_.disabledTint;
    looks.pressedScale = theme_.pressedScale;
    looks.focusOutline = theme_.focus;
    looks.focusOutlineWidth = theme_.focusWidth;
    button->SetLooks(looks);
    if (!text.empty()) {
        Label* label = MakeLabel(go, "Label", text, theme_.buttonTextSize, theme_.text);
        label->rectTransform()->Stretch(12, 4, 12, 4);
        label->SetAutoSize(theme_.buttonTextSize * 0.6f);
    }
    return button;
}

Button* UIFactory::MakeHoldButton(GameObject* parent, std::string name, std::string_view text, float radius) {
    GameObject* go = Make(parent, std::move(name));
    // The box is square, so the ellipse comes out as a circle: a radius of 60 gives 120 by 120.
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {radius * 2.0f, radius * 2.0f});
    auto* image = go->AddComponent<Image>();
    image->SetShape(Image::Shape::Ellipse).SetColor({1.0f, 1.0f, 1.0f, 0.14f});
    image->SetOutline(4.0f, {1.0f, 1.0f, 1.0f, 0.45f});
    auto* button = go->AddComponent<Button>();
    button->mode = Button::Mode::Hold;
    button->SetCanFocus(false);
    button->SetTargetGraphic(image);
    Selectable::Looks looks;
    // Held reads as brighter, not darker: the control lights up under the thumb.
    looks.pressed = {1.0f, 1.0f, 1.0f, 2.5f};
    // Undoes the default shrink to 0.96, so the control keeps its size while held.
    looks.pressedScale = 1.0f;
    looks.isFocusOutline = false;
    button->SetLooks(looks);
    if (!text.empty()) {
        Label* label = MakeLabel(go, "Label", text, theme_.smallTextSize, {1.0f, 1.0f, 1.0f, 0.8f});
        label->rectTransform()->Stretch();
    }
    return button;
}

Toggle* UIFactory::MakeToggle(GameObject* parent, std::string name, std::string_view text, bool isOn,
                              std::function<void(bool)> onValueChanged) {
    // This object is the whole row, but the returned Toggle sits on its child "Track". The
    // toggle's rectTransform() is therefore the track's; to move label and switch together, place
    // the row.
    GameObject* go = Make(parent, std::move(name));
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {520.0f, 80.0f});
    if (!text.empty()) {
        Label* label = MakeLabel(go, "Label", text, theme_.textSize, theme_.text);
        label->SetAlignment(TextAlign::Left);
        // Keeps the text clear of the switch: the track's 150 plus a gap of 20.
        label->rectTransform()->Stretch(0, 0, 170, 0);
    }
    // The switch's track is what takes the presses and shows the focus.
    GameObject* track = Make(go, "Track");
    RectTransform::Of(track)->PlaceAt({1.0f, 0.5f}, {}, {150.0f, 72.0f});
    auto* image = track->AddComponent<Image>();
    // Half of the track's height of 72, which rounds the ends fully. No fill colour is set here
    // because Refresh picks it from onColor and offColor.
    image->SetRounded(36.0f).SetOutline(theme_.buttonOutline, theme_.ink);
    Image* knob = MakeImage(track, "Knob", Color::White());
    knob->SetShape(Image::Shape::Ellipse).SetOutline(3.0f, theme_.ink);
    // Matters for the knob's size; Refresh sets its anchors, pivot and position again.
    knob->rectTransform()->PlaceAt({0.0f, 0.5f}, {}, {56.0f, 56.0f});
    auto* toggle = track->AddComponent<Toggle>();
    toggle->SetTargetGraphic(image);
    toggle->knob = knob->rectTransform();
    toggle->hasStateColors = true;
    toggle->onColor = theme_.good;
    toggle->offColor = theme_.muted;
    Selectable::Looks looks;
    looks.pressedScale = 1.0f;
    looks.focusOutline = theme_.focus;
    looks.focusOutlineWidth = theme_.focusWidth;
    toggle->SetLooks(looks);
    toggle->SetIsOn(isOn, false);
    // A new toggle is already off, so SetIsOn(false) returns early and shows nothing. This call
    // places the knob and colours the track in that case too.
    toggle->Refresh();
    toggle->onValueChanged = std::move(onValueChanged);
    return toggle;
}

Slider* UIFactory::MakeSlider(GameObject* parent, std::string name, float min, float max, float value,
                              std::function<void(float)> onValueChanged) {
    GameObject* go = Make(parent, std::move(name));
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {520.0f, 60.0f});
    // The track image shares the slider's object, so the rect that pointer positions are measured
    // against is the track's own.
    auto* track = go->AddComponent<Image>();
    track->SetColor(theme_.track);
    track->SetRounded(14.0f).SetOutline(theme_.buttonOutline, theme_.ink);
    Image* fill = MakeImage(go, "Fill", theme_.primary);
    fill->SetRounded(14.0f).SetFill(Image::FillMethod::Horizontal);
    GameObject* handleObject = Make(go, "Handle");
    RectTransform* handle = RectTransform::Of(handleObject);
    handle->PlaceAt({0.0f, 0.5f}, {}, {52.0f, 52.0f});
    auto* knob = handleObject->AddComponent<Image>();
    knob->SetShape(Image::Shape::Ellipse).SetOutline(3.0f, theme_.ink);
    auto* slider = go->AddComponent<Slider>();
    // The parts are assigned before SetRange, whose redraw already moves them.
    slider->fill = fill;
    slider->handle = handle;
    slider->SetTargetGraphic(track);
    Selectable::Looks looks;
    looks.pressedScale = 1.0f;
    looks.focusOutline = theme_.focus;
    looks.focusOutlineWidth = theme_.focusWidth;
    slider->SetLooks(looks);
    // The range has to come before the value: against the default 0..1, a value of 70 would be
    // clamped to 1. With 0..100 it is kept and the fill amount becomes 0.7.
    slider->SetRange(min, max);
    slider->SetValue(value, false);
    slider->onValueChanged = std::move(onValueChanged);
    return slider;
}

// Returns the inner fill, not the bar's root, so the caller can set the fill amount directly. To
// move or resize the whole bar, use the fill's parent.
Image* UIFactory::MakeBar(GameObject* parent, std::string name, Color fill, Color track) {
    GameObject* go = Make(parent, std::move(name));
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {400.0f, 24.0f});
    auto* back = go->AddComponent<Image>();
    // As with a button's fill, zero alpha selects the theme's colour.
    back->SetColor(track.a > 0.0f ? track : theme_.track);
    // Half of the default height of 24, for fully round ends; a bar made taller has flatter ones.
    back->SetRounded(12.0f);
    Image* bar = MakeImage(go, "Fill", fill);
    bar->SetRounded(12.0f).SetFill(Image::FillMethod::Horizontal);
    return bar;
}

ScrollRect* UIFactory::MakeScrollList(GameObject* parent, std::string name, bool isVertical, float spacing) {
    GameObject* go = Make(parent, std::move(name));
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {800.0f, 600.0f});
    auto* scroll = go->AddComponent<ScrollRect>();
    scroll->vertical = isVertical;
    // Exactly one axis scrolls. Both flags are written because a new ScrollRect starts out
    // vertical.
    scroll->horizontal = !isVertical;
    GameObject* contentObject = Make(go, "Content");
    RectTransform* content = RectTransform::Of(contentObject);
    if (isVertical) {
        // Full width, grown downwards from the top by the layout.
        content->SetAnchors({0, 0}, {1, 0})
            .SetPivot({0.5f, 0.0f})
            .SetAnchoredPosition({})
            .SetSizeDelta({0, 0});
        auto* layout = contentObject->AddComponent<VerticalLayoutGroup>();
        layout->spacing = spacing;
        layout->padding = {8, 8, 8, 8};
    } else {
        // The same turned on its side: full height, grown to the right from the left edge.
        content->SetAnchors({0, 0}, {0, 1})
            .SetPivot({0.0f, 0.5f})
            .SetAnchoredPosition({})
            .SetSizeDelta({0, 0});
        auto* layout = contentObject->AddComponent<HorizontalLayoutGroup>();
        layout->spacing = spacing;
        layout->padding = {8, 8, 8, 8};
    }
    scroll->SetContent(content);
    return scroll;
}

ScrollRect* UIFactory::MakeScrollGrid(GameObject* parent, std::string name, Vector2 cell, float spacing) {
    GameObject* go = Make(parent, std::move(name));
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {800.0f, 600.0f});
    // The axis flags keep their defaults, so a grid scrolls only vertically.
    auto* scroll = go->AddComponent<ScrollRect>();
    GameObject* contentObject = Make(go, "Content");
    RectTransform* content = RectTransform::Of(contentObject);
    // The width follows the viewport, while the height starts at zero and the top edge stays put
    // as rows are added.
    content->SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0.0f}).SetAnchoredPosition({}).SetSizeDelta({0, 0});
    auto* grid = contentObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = spacing;
    // One argument serves both directions, so the gaps between rows and columns match.
    grid->columnSpacing = spacing;
    grid->padding = {8, 8, 8, 8};
    scroll->SetContent(content);
    return scroll;
}

InputField* UIFactory::MakeInputField(GameObject* parent, std::string name, std::string_view placeholder,
                                      int maxLength, InputField::CharacterSet characterSet) {
    GameObject* go = Make(parent, std::move(name));
    RectTransform::Of(go)->PlaceAt({0.5f, 0.5f}, {}, {640.0f, 96.0f});
    auto* back = go->AddComponent<Image>();
    back->SetColor(theme_.panelOpaque);
    back->SetRounded(20.0f).SetOutline(theme_.buttonOutline, theme_.ink);
    Label* hint = MakeLabel(go, "Placeholder", "", theme_.textSize, theme_.placeholder);
    // Set as plain text rather than through MakeLabel's markup argument, so markup characters in a
    // placeholder are shown as they are.
    hint->SetPlainText(placeholder);
    // Takes back the bold, outlined style from MakeLabel, which sets the hint apart from typed
    // text.
    hint->SetAlignment(TextAlign::Left).SetOutline(0.0f, theme_.ink).SetBold(false);
    hint->rectTransform()->Stretch(28, 8, 28, 8);
    Label* text = MakeLabel(go, "Text", "", theme_.textSize, theme_.text);
    text->SetAlignment(TextAlign::Left);
    // The same insets as the hint, so typed text begins exactly where the placeholder did.
    text->rectTransform()->Stretch(28, 8, 28, 8);
    Image* caret = MakeImage(go, "Caret", theme_.text);
    // Starts at 28, the left inset of the text, and is a little taller than the font: size 40
    // gives 44.
    caret->rectTransform()->PlaceAt({0.0f, 0.5f}, {28, 0}, {3, theme_.textSize * 1.1f});
    auto* field = go->AddComponent<InputField>();
    field->maxLength = maxLength;
    field->characterSet = characterSet;
    // The field works on these three children, so they are built first and handed over here.
    field->textLabel = text;
    field->placeholder = hint;
    field->caret = caret;
    field->SetTargetGraphic(back);
    Selectable::Looks looks;
    looks.pressedScale = 1.0f;
    looks.focusOutline = theme_.focus;
    looks.focusOutlineWidth = theme_.focusWidth;
    field->SetLooks(looks);
    return field;
}

}  // namespace engine
