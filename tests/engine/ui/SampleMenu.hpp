/*
 * Builds a whole menu in the constructor of one struct, by calls to a UIFactory, and keeps plain
 * pointers to the widgets that callers go on to press, focus or change. The widgets hang under two
 * canvases, one for the menu and one for the coin counter. There is no destructor, so the struct
 * is a set of handles into the factory's scene and must not be used once those objects are gone.
 * The click and change callbacks passed in are empty, so using a widget changes only the widget
 * itself.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UIFactory.hpp"

namespace engine::testing {

// A typical menu frame with every kind of widget, in the game's looks: a backdrop, a
// title, a card with rich text and bars, a dozen buttons, a switch, a slider, a name
// field, a shop list with prices that scrolls, and a HUD hold control. Shared by the
// screenshot test and the menu benchmark.
struct SampleMenu {
    Canvas* canvas = nullptr;
    Canvas* counter = nullptr;
    Label* coins = nullptr;
    Image* health = nullptr;
    Button* play = nullptr;
    // Filled in creation order: play at index 0, the six menu buttons at 1 to 6, the eight shop
    // rows at 7 to 14. The hold control boost is left out and has to be reached through its own
    // pointer.
    std::vector<Button*> buttons;
    Toggle* sound = nullptr;
    Slider* music = nullptr;
    InputField* name = nullptr;
    ScrollRect* shop = nullptr;
    Button* boost = nullptr;

    // Passing false leaves out only the backdrop image; the rest of the layout is the same, so
    // whatever is drawn behind the menu canvas can show between the widgets.
    explicit SampleMenu(UIFactory& ui, bool isOpaqueBackdrop = true) {
        const UITheme& t = ui.theme();
        canvas = ui.MakeCanvas("Menu");
        GameObject* root = canvas->gameObject();
        if (isOpaqueBackdrop) ui.MakeImage(root, "Backdrop", Color{0.05f, 0.07f, 0.12f, 1.0f});

        Label* title = ui.MakeLabel(root, "Title", "GEARSTORM", 150, t.accent);
        // The first pair is a fraction of the parent's size: 0.5 and 0 measure from the middle of
        // the top edge, so an x offset of 0 keeps the title centred at any canvas width.
        title->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 40}, {1200, 180});
        Label* tag = ui.MakeLabel(root, "Tagline", "ride - fight - win", 40, t.text);
        tag->SetBold(false);
        tag->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 210}, {800, 60});

        // The card: level and stars, a name, two bars.
        Image* card = ui.MakePanel(root, "Card");
        card->rectTransform()->Place({60, 300}, {560, 560});
        // Children of the card are placed relative to the card, not the canvas. With the card 560
        // wide, a child at x 40 that is 480 wide leaves 40 free on both sides.
        GameObject* c = card->gameObject();
        Label* level = ui.MakeLabel(c, "Level", "LEVEL <color=#31c4f3>4</color>/24", 56);
        level->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 30}, {500, 80});
        Label* stars = ui.MakeLabel(c, "Stars", "STARS <color=#ecc507>9</color>/72", 40);
        stars->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 110}, {500, 60});
        name = ui.MakeInputField(c, "Name", "Your name", 12);
        name->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 190}, {480, 90});
        // Angle brackets also open tags in the rich text labels above, so this name looks like
        // markup although it is plain typed text.
        name->SetText("<Rider>");
        Label* hp = ui.MakeLabel(c, "HealthText", "HEALTH 73/120", 28);
        hp->SetAlignment(TextAlign::Left);
        hp->rectTransform()->Place({40, 310}, {480, 40});
        // MakeBar returns the part that fills, not the bar around it. Position and size therefore
        // go to the parent's RectTransform, while the fill amount is set on the returned image.
        health = ui.MakeBar(c, "Health", t.good);
        health->transform()->parent()->gameObject()->GetComponent<RectTransform>()->Place({40, 350},
                                                                                          {480, 26});
        // Matches the label above: 73 / 120 is about 0.61. The two are set separately, so change
        // them together.
        health->SetFillAmount(0.61f);
        Image* gas = ui.MakeBar(c, "Gas", t.accent);
        gas->transform()->parent()->gameObject()->GetComponent<RectTransform>()->Place({40, 390}, {480, 18});
        gas->SetFillAmount(0.35f);
        Image* timer = ui.MakeImage(c, "Timer", t.gold);
        timer->SetShape(Image::Shape::Ellipse)
            .SetFill(Image::FillMethod::Radial, Image::FillOrigin::Top, true);
        // With a radial fill from the top, 0.7 covers 252 of the 360 degrees.
        timer->SetFillAmount(0.7f);
        timer->rectTransform()->Place({40, 440}, {90, 90});
        boost = ui.MakeHoldButton(c, "Boost", "BOOST", 45);
        boost->rectTransform()->Place({430, 440}, {90, 90});

        // The middle column: play and a row of buttons.
        play = ui.MakeButton(root, "Play", "PLAY", [] {});
        play->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 330}, {400, 110});
        buttons.push_back(play);
        const char* labels[] = {"SHOP", "GARAGE", "LEVELS", "DAILY", "RANK", "SETTINGS"};
        for (int i = 0; i < 6; ++i) {
            Button* b = ui.MakeButton(
                root, labels[i], labels[i], [] {}, t.primary);
            // Two columns and three rows: i % 2 picks the column and the integer division i / 2
            // the row. For i = 3 that gives x = 700 + 270 = 970 and y = 470 + 110 = 580. The steps
            // exceed the 250 by 90 button by 20 each way, which is the gap.
            b->rectTransform()->Place(
                {700.0f + 270.0f * static_cast<float>(i % 2), 470.0f + 110.0f * (i / 2)}, {250, 90});
            buttons.push_back(b);
        }
        sound = ui.MakeToggle(root, "Sound", "SOUND", true, [](bool) {});
        // As with the bars, the toggle sits inside a row object, and it is the row that has to be
        // placed.
        sound->transform()->parent()->gameObject()->GetComponent<RectTransform>()->Place({700, 820},
                                                                                         {520, 80});
        music = ui.MakeSlider(root, "Music", 0, 1, 0.7f, [](float) {});
        music->rectTransform()->Place({700, 930}, {520, 56});

        // The shop list on the right.
        Image* shopPanel = ui.MakePanel(root, "ShopPanel");
        shopPanel->rectTransform()->Place({1300, 300}, {560, 700});
        Label* shopTitle = ui.MakeLabel(shopPanel->gameObject(), "ShopTitle", "SHOP", 56, t.gold);
        shopTitle->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 16}, {500, 70});
        shop = ui.MakeScrollList(shopPanel->gameObject(), "List", true, 14);
        // The eight rows need 8 * 110 + 7 * 14 = 978 in height, more than the 580 here, so the
        // list has something to scroll.
        shop->rectTransform()->Place({20, 100}, {520, 580});
        const char* items[] = {"Helmet",    "Armor",    "Gloves",    "Bike",
                               "Flame set", "Neon set", "Ninja set", "Pirate set"};
        for (int i = 0; i < 8; ++i) {
            // The button's own text is empty because two child labels, name and price, share the
            // row.
            Button* row = ui.MakeButton(
                shop->content()->gameObject(), items[i], "", [] {}, t.muted);
            // Only the height is given; the list sets the position of its rows, so none is placed
            // by hand.
            row->rectTransform()->SetSizeDelta({0, 110});
            Label* n = ui.MakeLabel(row->gameObject(), "Name", items[i], 40);
            n->SetAlignment(TextAlign::Left);
            n->rectTransform()->Stretch(24, 0, 200, 0);
            // Prices rise from 200 in the first row to 1600 in the eighth, and the sprite tag adds
            // an inline icon after the number.
            Label* price = ui.MakeLabel(row->gameObject(), "Price",
                                        std::to_string(200 * (i + 1)) + "<sprite=0>", 36, t.gold);
            price->SetAlignment(TextAlign::Right);
            price->rectTransform()->Stretch(300, 0, 24, 0);
            buttons.push_back(row);
        }

        // The coin counter: a canvas of its own, since it changes while the rest stands.
        counter = ui.MakeCanvas("Counter", 1);
        Image* pill = ui.MakePanel(counter->gameObject(), "Pill");
        // Measured from the right edge, so the negative x moves the pill 40 inwards.
        pill->rectTransform()->PlaceAt({1.0f, 0.0f}, {-40, 34}, {320, 90});
        coins = ui.MakeLabel(pill->gameObject(), "Coins", "12,480 <sprite=0>", 44, t.gold);
        coins->rectTransform()->Stretch(10, 0, 10, 0);
    }
};

}  // namespace engine::testing
