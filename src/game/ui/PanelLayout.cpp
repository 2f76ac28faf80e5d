/*
 * Builds the parts that pop-ups share on top of UIFactory. A panel calls MakePopUp first, then
 * passes the returned card's object to ButtonRow and TextBlock to fill it. Nothing is remembered
 * between calls, so callers keep whatever pointers they need later. Offsets grow downwards: a top
 * anchor takes a positive y, and a bottom anchor takes a negative one.
 */
#include "game/ui/PanelLayout.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "engine/ui/UITween.hpp"

namespace game {

using engine::Vector2;

engine::Image* PanelLayout::MakePopUp(engine::UIFactory& ui, engine::GameObject* panel, Vector2 size,
                                      std::string_view title, engine::Label** titleOut, bool isDimmed) {
    engine::RectTransform::Of(panel)->Stretch();
    // The scope before the canvas, or the canvas makes its own that lets presses through.
    ui.MakeScope(panel, true);
    panel->AddComponent<engine::Canvas>();
    ui.AddTween(panel);
    ui.MakeImage(panel, "Dim", isDimmed ? engine::Color{0.02f, 0.03f, 0.06f, 0.62f} : engine::Color::Clear());
    engine::Image* card = ui.MakePanel(panel, "Card", true);
    card->rectTransform()->PlaceAt({0.5f, 0.5f}, {}, size);
    if (!title.empty()) {
        engine::Label* t = ui.MakeLabel(card->gameObject(), "Title", title, ui.theme().titleSize);
        t->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 30}, {size.x - 80.0f, 100.0f});
        t->SetAutoSize(ui.theme().titleSize * 0.5f);
        // Written only when there is a title. With an empty one the caller's pointer keeps its old
        // value, so it should start as null.
        if (titleOut != nullptr) *titleOut = t;
    }
    return card;
}

std::vector<engine::Button*> PanelLayout::ButtonRow(engine::UIFactory& ui, engine::GameObject* card,
                                                    std::vector<Action> actions, float bottom, float width,
                                                    bool isFirstAccent) {
    std::vector<engine::Button*> out;
    constexpr float kGap = 36.0f;
    const float n = static_cast<float>(actions.size());
    const float total = n * width + (n - 1.0f) * kGap;
    // Centre of the first button. Three buttons 340 wide give a total of 3 * 340 + 2 * 36 = 1092,
    // so x starts at -376 and steps by 376 through 0 to 376. An empty list skips the loop and
    // returns no buttons.
    float x = -total / 2.0f + width / 2.0f;
    for (size_t i = 0; i < actions.size(); ++i) {
        engine::Button* b =
            ui.MakeButton(card, "Button" + std::to_string(i), actions[i].text, std::move(actions[i].onClick),
                          i == 0 && isFirstAccent ? ui.theme().accent : ui.theme().primary);
        b->rectTransform()->PlaceAt({0.5f, 1.0f}, {x, -bottom}, {width, 96.0f});
        out.push_back(b);
        x += width + kGap;
    }
    return out;
}

engine::Label* PanelLayout::TextBlock(engine::UIFactory& ui, engine::GameObject* card, std::string_view name,
                                      float top, float height, float size) {
    engine::Label* label =
        ui.MakeLabel(card, std::string(name), "", size > 0.0f ? size : ui.theme().textSize);
    label->SetWrap(true).SetBold(false);
    label->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetPivot({0.5f, 0.0f});
    // The anchors span the card's width, so the width here is relative to it: -80 on a card 1100
    // wide leaves 1020. The pivot on the top edge makes `top` measure to the block's top rather
    // than its middle.
    label->rectTransform()->SetAnchoredPosition({0.0f, top}).SetSizeDelta({-80.0f, height});
    return label;
}

}  // namespace game
