/*
 * Builds the race HUD in code: Build makes one canvas, then passes it with a shared UIFactory to a
 * builder for each part, which creates widgets in 1920 x 1080 units and stores pointers to them in
 * GameUI. Texts that change mostly start empty, and parts that come and go start inactive, so
 * later calls through those pointers decide what the player sees. Creation order matters, because
 * a later sibling is drawn over an earlier one. Button callbacks hold GameUI by reference, so it
 * has to outlive the widgets.
 */
#include "game/ui/GameUILayout.hpp"

#include <array>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/combat/Weapon.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/NameTags.hpp"
#include "game/ui/PlayerMarker.hpp"
#include "game/ui/TouchControls.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Label;
using engine::RectTransform;
using engine::TextAlign;
using engine::UIFactory;
using engine::Vector2;

namespace {

// Each index makes two objects, a dot on the bar and an indicator at the screen's edge, so a
// change here alters both sets.
constexpr int kMarkers = 10;
// These marks are made up front and hidden, so this is the number GameUI has to hand out.
constexpr int kTriggerMarks = 8;
constexpr float kBarX = 235.0f;
// The bar is 24 units high and fills 178 to 202: below the top cards, which end at 160, and above
// the weapon slots, which start at 222.
constexpr float kBarY = 178.0f;

// Indexed by the weapon kind's number, so the order is part of the meaning: index 4 is "ROCKETS"
// here and "RocketLauncher" in the table below.
constexpr std::array<std::string_view, kWeaponKindCount> kWeaponNames = {
    "SMG", "CROSSBOW", "SAW",       "KNIFE", "ROCKETS", "MINES",
    "MLG", "LASER",    "LIGHT GUN", "FROST", "FLAMES",  "POISON"};
// A new kind needs its entry at the same index in both tables. A forgotten last entry still
// compiles and reads as an empty name, while one too many does not compile.
constexpr std::array<std::string_view, kWeaponKindCount> kWeaponEnumNames = {
    "SubmachineGun", "Crossbow", "Saw",           "Knife",    "RocketLauncher", "MineLauncher",
    "MLG",           "LaserGun", "LaserLightGun", "FrostGun", "FlameThrower",   "PoisonGun"};

// Widgets learn their RectTransform when they wake, after the build.
RectTransform* RT(const engine::Component* c) { return RectTransform::Of(c->gameObject()); }

// A nested canvas: what changes under it redraws only it.
GameObject* Layer(UIFactory& f, GameObject* parent, const char* name) {
    RectTransform* rt = f.MakeRect(parent, name);
    rt->gameObject()->AddComponent<engine::Canvas>();
    return rt->gameObject();
}

// Positions count from the parent's top left corner with y going down. Callers keep the returned
// label only when its text or state changes later; fixed captions drop it.
Label* Text(UIFactory& f, GameObject* parent, const char* name, std::string_view text, float size,
            Vector2 topLeft, Vector2 box, TextAlign align = TextAlign::Center, Color color = Color::White()) {
    Label* l = f.MakeLabel(parent, name, text, size, color);
    l->SetAlignment(align);
    RT(l)->Place(topLeft, box);
    return l;
}

Image* Card(UIFactory& f, GameObject* parent, const char* name, Vector2 topLeft, Vector2 size,
            float radius = 20.0f) {
    Image* card = f.MakePanel(parent, name);
    card->SetRounded(radius);
    RT(card)->Place(topLeft, size);
    return card;
}

// Four strips along the screen's edges.
std::array<Image*, 4> Border(UIFactory& f, GameObject* parent, const char* name, float width, Color color) {
    RectTransform* holder = f.MakeRect(parent, name);
    std::array<Image*, 4> out{};
    // The side strips start under the top one and are two widths shorter, so no corner is covered
    // twice and a translucent colour stays even. With width 26 the sides run from 26 to 1054.
    const Vector2 places[4][2] = {{{0, 0}, {1920, width}},
                                  {{0, 1080 - width}, {1920, width}},
                                  {{0, width}, {width, 1080 - 2 * width}},
                                  {{1920 - width, width}, {width, 1080 - 2 * width}}};
    for (int i = 0; i < 4; ++i) {
        out[static_cast<size_t>(i)] = f.MakeImage(holder->gameObject(), "Edge", color);
        RT(out[static_cast<size_t>(i)])->Place(places[i][0], places[i][1]);
        // Both callers also pass a colour with alpha 0, so showing a strip takes two steps: set it
        // active and raise its alpha.
        out[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    }
    // The order is top, bottom, left, right. The holder is not returned, so callers switch the
    // strips one by one.
    return out;
}

void BuildStats(GameUI& ui, UIFactory& f, GameObject* root) {
    const engine::UITheme& t = f.theme();
    GameObject* live = Layer(f, root, "Stats");
    GameObject* card = Card(f, live, "StatsCard", {40, 30}, {440, 130})->gameObject();
    ui.playerName = Text(f, card, "PlayerName", "", 30, {22, 8}, {396, 40}, TextAlign::Left);
    Image* health = f.MakeBar(card, "HealthBar", t.good, {0.2f, 0.05f, 0.05f, 1.0f});
    // MakeBar returns the inner fill, so the bar as a whole is placed through the fill's parent.
    // Placing the fill itself would shift it inside its own track.
    RT(health)->parentRect()->Place({22, 52}, {396, 30});
    ui.healthBarImg = health;
    // The text hangs from the track, not the fill, so it does not depend on how full the bar is.
    // Its box is 388 of the track's 396 units, which leaves 8 units to the right of the digits.
    ui.healthText = Text(f, RT(health)->parentRect()->gameObject(), "HealthText", "", 24, {0, 0}, {388, 30},
                         TextAlign::Right);
    Image* gas = f.MakeBar(card, "GasBar", t.primary);
    RT(gas)->parentRect()->Place({22, 92}, {396, 24});
    ui.throttleBarImg = gas;
    ui.throttleText =
        Text(f, RT(gas)->parentRect()->gameObject(), "GasText", "", 20, {0, 0}, {388, 24}, TextAlign::Right);
}

void BuildCounters(GameUI& ui, UIFactory& f, GameObject* root) {
    const engine::UITheme& t = f.theme();
    GameObject* live = Layer(f, root, "Counters");
    // 760 + 400 / 2 = 960, the middle of the canvas. The round text below is centred the same way,
    // with 710 + 500 / 2.
    ui.levelText = Text(f, live, "LevelText", "", 30, {760, 28}, {400, 40});
    ui.roundText = Text(f, live, "RoundText", "", 48, {710, 70}, {500, 64});
    GameObject* card = Card(f, live, "CountersCard", {1360, 30}, {400, 130})->gameObject();
    // The coin is a sprite tag inside a label, not an Image, and GameUI gets only its transform,
    // so it can move or scale the icon but not rewrite it from here.
    ui.coinIconTransform = RT(Text(f, card, "CoinIcon", "<sprite=0>", 40, {18, 10}, {50, 50}));
    ui.coinText = Text(f, card, "CoinText", "+0", 38, {74, 8}, {300, 54}, TextAlign::Left, t.gold);
    Text(f, card, "KillsLabel", "KILLS", 24, {20, 74}, {90, 40}, TextAlign::Left, t.textDim);
    ui.killText = Text(f, card, "KillText", "0", 34, {110, 70}, {80, 46}, TextAlign::Left);
    Text(f, card, "AliveLabel", "ALIVE", 24, {200, 74}, {90, 40}, TextAlign::Left, t.textDim);
    ui.aliveText = Text(f, card, "AliveText", "0", 34, {292, 70}, {80, 46}, TextAlign::Left);
    // The button hangs from the root and not from the counters' layer, so a changing count does
    // not redraw it.
    engine::Button* pause = f.MakeButton(
        root, "PauseButton", "II", [&ui] { ui.OpenPause(); }, t.primary);
    RT(pause)->PlaceAt({1, 0}, {-40, 30}, {110, 110});
    // Keeps menu navigation from landing on a HUD button during the race; the weapon slot and
    // booster buttons do the same.
    pause->SetCanFocus(false);
    ui.pauseButton = pause;
}

// Needs two parents because each marker is split: its dot lives on the bar under root, while its
// indicator lives under the indicators object in the floating layer.
void BuildProgress(GameUI& ui, UIFactory& f, GameObject* root, GameObject* indicators) {
    const engine::UITheme& t = f.theme();
    GameObject* live = Layer(f, root, "Progress");
    Image* fill = f.MakeBar(live, "ProgressBar", t.accent.WithAlpha(0.55f), t.panel);
    RectTransform* bar = RT(fill)->parentRect();
    bar->Place({kBarX, kBarY}, {PlayerMarker::kBarWidth, 24});
    ui.progressBar = fill;
    // Starts 16 units after the bar's right end and is computed from the same constants, so it
    // follows when the bar's width changes.
    Text(f, live, "Finish", "FINISH", 26, {kBarX + PlayerMarker::kBarWidth + 16, kBarY - 8}, {160, 40},
         TextAlign::Left);
    for (int i = 0; i < kTriggerMarks; ++i) {
        Image* mark = f.MakeImage(bar->gameObject(), "TriggerMark", {1, 1, 1, 0.6f});
        // Anchored to the middle of the bar's left end with a centred pivot, so the anchored x is
        // simply the distance from the start of the bar to the centre of the mark.
        RT(mark)->SetAnchors({0, 0.5f}, {0, 0.5f}).SetPivot({0.5f, 0.5f}).SetSizeDelta({5, 22});
        mark->gameObject()->SetActive(false);
        ui.triggerMarkObjs.push_back(RT(mark));
    }
    // Made after the trigger marks, so the riders' dots are drawn over them.
    RectTransform* marks = f.MakeRect(bar->gameObject(), "Marks");
    for (int i = 0; i < kMarkers; ++i) {
        GameObject* m = f.MakeRect(marks->gameObject(), "Marker" + std::to_string(i))->gameObject();
        RectTransform::Of(m)->SetAnchors({0, 0.5f}, {0, 0.5f}).SetPivot({0.5f, 0.5f}).SetSizeDelta({30, 30});
        auto* marker = m->AddComponent<PlayerMarker>();
        marker->topTransform = RectTransform::Of(m);
        marker->topMarkImg = f.MakeImage(m, "Dot", Color::White());
        marker->topMarkImg->SetShape(Image::Shape::Ellipse).SetOutline(3.0f, t.ink);
        // Both fields point at the same image, so a colour or sprite set through one shows through
        // the other.
        marker->icon = marker->topMarkImg;
        // The indicator at the screen's edge for a rider out of view: a dark card with
        // the rider's colour on its arrow and name.
        GameObject* below = f.MakeRect(indicators, "OffScreen" + std::to_string(i))->gameObject();
        // The pivot is the middle of the left edge, so a position gives the card's left side and
        // its vertical centre: at y 540 it covers 502 to 578.
        RectTransform::Of(below)->SetAnchors({0, 0}, {0, 0}).SetPivot({0, 0.5f}).SetSizeDelta({200, 76});
        marker->belowObj = below;
        Image* back = f.MakeImage(below, "Back", t.panelOpaque.WithAlpha(0.88f));
        back->SetRounded(18).SetOutline(3.0f, t.ink);
        marker->belowMarkImg = f.MakeImage(below, "Stripe", Color::White());
        marker->belowMarkImg->SetRounded(14);
        // 5 + 66 + 5 = 76, the card's height, so the stripe keeps an even margin above and below.
        RT(marker->belowMarkImg)->Place({5, 5}, {36, 66});
        marker->arrowText = Text(f, below, "Arrow", "<", 40, {5, 8}, {36, 60}, TextAlign::Center, t.ink);
        // The arrow is already ink on a coloured stripe; an outline in the same ink would only
        // thicken it.
        marker->arrowText->SetOutline(0.0f, t.ink);
        marker->playerName = Text(f, below, "Name", "", 24, {46, 4}, {148, 34});
        // Long names shrink, down to size 14, to fit the 148 units beside the stripe.
        marker->playerName->SetAutoSize(14);
        marker->distanceText = Text(f, below, "Distance", "", 28, {46, 36}, {148, 36});
        // Both halves start hidden, and since they have different parents, hiding one does not
        // hide the other.
        below->SetActive(false);
        m->SetActive(false);
        // Pushed in loop order, so the index in marks matches the number in the object names.
        ui.marks.push_back(marker);
    }
}

void BuildWeaponSlots(GameUI& ui, UIFactory& f, GameObject* root) {
    const engine::UITheme& t = f.theme();
    GameObject* live = Layer(f, root, "WeaponSlots");
    for (int slot = 0; slot < 2; ++slot) {
        // Slot 0 starts at 40 and slot 1 at 210. A card is 156 wide, so 14 units stay free between
        // them.
        const float x = 40.0f + 170.0f * static_cast<float>(slot);
        GameObject* card =
            Card(f, live, slot == 0 ? "WeaponSlot0" : "WeaponSlot1", {x, 222}, {156, 112}, 18)->gameObject();
        ui.weaponSlotObjs[static_cast<size_t>(slot)] = card;
        Image* picture = f.MakeImage(card, "Weapon", Color::White());
        picture->SetShape(Image::Shape::Sprite);
        RT(picture)->Place({14, 10}, {128, 64});
        ui.weaponImages[static_cast<size_t>(slot)] = picture;
        // The name shares the picture's area and is made after it, so it lies on top when both
        // show. GameUI keeps both pointers and can switch or clear either.
        ui.weaponNames[static_cast<size_t>(slot)] = Text(f, card, "Name", "", 26, {10, 18}, {136, 50});
        ui.weaponNames[static_cast<size_t>(slot)]->SetAutoSize(16);
        Image* timer = f.MakeBar(card, "Timer", t.accent);
        RT(timer)->parentRect()->Place({14, 84}, {128, 14});
        ui.weaponTimerImage[static_cast<size_t>(slot)] = timer;
        Text(f, card, "Key", slot == 0 ? "Z" : "X", 22, {124, 2}, {30, 30}, TextAlign::Center, t.textDim);
        // The slot number is captured by value because the loop variable is gone when the button
        // is pressed; a reference to it would dangle.
        engine::Button* close = f.MakeButton(
            card, "Close", "x", [&ui, slot] { ui.DisposeWeaponSlot(slot); }, t.bad);
        // The negative offset lets the button stick out over the card's top left corner, where it
        // covers less of the picture.
        RT(close)->PlaceAt({0, 0}, {-12, -12}, {44, 44});
        close->SetCanFocus(false);
        ui.closeBtn[static_cast<size_t>(slot)] = close;
        card->SetActive(false);
    }
}

void BuildBoosters(GameUI& ui, UIFactory& f, GameObject* root) {
    const engine::UITheme& t = f.theme();
    GameObject* live = Layer(f, root, "Boosters");
    constexpr const char* kNames[3] = {"HEALTH", "SHIELD", "WEAPON"};
    const Color colors[3] = {t.good, t.primary, t.accent};
    for (int id = 0; id < 3; ++id) {
        // The button's own caption is left empty, since the name, key and price labels are placed
        // on it separately.
        engine::Button* b = f.MakeButton(
            live, kNames[id], "", [&ui, id] { ui.UseBooster(id); }, colors[id]);
        // Centres lie at 770, 960 and 1150, so the row covers 685 to 1235. That clears the DUCK
        // control, which ends at 472, and JUMP, which starts at 1448.
        RT(b)->PlaceAt({0.5f, 1}, {-190.0f + 190.0f * static_cast<float>(id), -24}, {170, 104});
        b->SetCanFocus(false);
        Text(f, b->gameObject(), "Name", kNames[id], 28, {0, 10}, {170, 40});
        const char* keys[3] = {"1", "2", "3"};
        Text(f, b->gameObject(), "Key", keys[id], 20, {140, 2}, {26, 26}, TextAlign::Center, t.textDim);
        // Price and amount use the same box, so they overprint when both show. Each has its own
        // object to switch, and both are active when the build ends.
        GameObject* price = f.MakeRect(b->gameObject(), "Price")->gameObject();
        // No pointer to this label is kept, so the price shown is the fixed text written here.
        Text(f, price, "Label", "200<sprite=0>", 28, {0, 52}, {170, 40}, TextAlign::Center, t.gold);
        GameObject* amount = f.MakeRect(b->gameObject(), "Amount")->gameObject();
        ui.boosterTexts[static_cast<size_t>(id)] = Text(f, amount, "Label", "", 30, {0, 52}, {170, 40});
        ui.priceTagObjs[static_cast<size_t>(id)] = price;
        ui.amountTagObjs[static_cast<size_t>(id)] = amount;
        ui.boosterButtons[static_cast<size_t>(id)] = b;
    }
}

void BuildTutorialBooster(GameUI& ui, UIFactory& f, GameObject* root) {
    GameObject* hint = f.MakeRect(root, "TutorialBooster")->gameObject();
    // Centred, since 610 + 700 / 2 = 960, and it ends at 840, above the booster row that starts at
    // 952.
    Image* card = Card(f, hint, "Card", {610, 740}, {700, 100}, 24);
    card->SetOutline(4.0f, f.theme().gold);
    Text(f, card->gameObject(), "Text", "Tap SHIELD to use your free booster", 36, {0, 0}, {700, 100});
    ui.tutBooster = hint;
    hint->SetActive(false);
}

void BuildWeaponChoice(GameUI& ui, UIFactory& f, GameObject* root) {
    Image* card = f.MakePanel(root, "WeaponBoosterPanel", true);
    RT(card)->PlaceAt({0.5f, 0.5f}, {0, 0}, {1120, 560});
    f.MakeScope(card->gameObject(), true);
    Text(f, card->gameObject(), "Title", "CHOOSE A WEAPON", 52, {0, 24}, {1120, 70});
    engine::Button* first = nullptr;
    // The loop index doubles as the weapon kind, so the choices are the first kWeaponChoices kinds
    // in table order.
    for (int kind = 0; kind < GameUI::kWeaponChoices; ++kind) {
        const int column = kind % 4;
        const int row = kind / 4;
        engine::Button* b = f.MakeButton(card->gameObject(), "Weapon", GameUILayout::WeaponName(kind),
                                         [&ui, kind] { ui.SelectWeaponBooster(kind); });
        // Four columns fill the panel row by row. Kind 5 gives column 1, row 1 and lands at 305,
        // 230; the last column ends at 1080 and leaves the same 40 units as the left side.
        RT(b)->Place({40.0f + 265.0f * static_cast<float>(column), 120.0f + 110.0f * static_cast<float>(row)},
                     {245, 90});
        if (first == nullptr) first = b;
    }
    // The panel pointer is stored only further down. That works because the callback reads it when
    // pressed, not when it is made.
    engine::Button* close = f.MakeButton(
        card->gameObject(), "Cancel", "CANCEL", [&ui] { ui.weaponBoosterPanel->SetActive(false); },
        f.theme().muted);
    RT(close)->PlaceAt({0.5f, 1}, {0, -24}, {300, 80});
    // Relies on the MakeScope call above having put a FocusScope on the card. Focus starts at kind
    // 0, the first button made.
    card->GetComponent<engine::FocusScope>()->firstSelected = first;
    ui.weaponBoosterPanel = card->gameObject();
    card->gameObject()->SetActive(false);
}

void BuildOverRace(GameUI& ui, UIFactory& f, GameObject* root) {
    const engine::UITheme& t = f.theme();
    GameObject* over = Layer(f, root, "OverRace");
    ui.overRace = over;
    // Name tags first: banners go over them.
    auto* tags = over->AddComponent<NameTags>();
    for (NameTags::Tag& tag : tags->tags) {
        Image* back = f.MakeImage(over, "NameTag", {0.07f, 0.09f, 0.14f, 0.6f});
        back->SetRounded(14);
        tag.rect = RT(back);
        tag.name = Text(f, back->gameObject(), "Name", "", 28, {0, 2}, {10, 36});
        // Replaces the fixed box given to Text: anchored to both sides with a width delta of 0,
        // the name is as wide as its tag, whatever width the tag gets later.
        RT(tag.name)
            ->SetAnchors({0, 0}, {1, 0})
            .SetPivot({0.5f, 0})
            .SetAnchoredPosition({0, 2})
            .SetSizeDelta({0, 36});
        Image* health = f.MakeBar(back->gameObject(), "Health", t.bad, {0.2f, 0.05f, 0.05f, 1.0f});
        // The bar stretches with the tag too but is 28 units narrower, 14 on each side: a tag 128
        // wide gets a bar of 100.
        RT(health)
            ->parentRect()
            ->SetAnchors({0, 0}, {1, 0})
            .SetPivot({0.5f, 0})
            .SetAnchoredPosition({0, 38})
            .SetSizeDelta({-28, 10});
        tag.health = health;
        back->gameObject()->SetActive(false);
    }
    // Passes the address of GameUI's own list, so later changes to it reach the tags without
    // another call.
    tags->riders = &ui.riders;
    ui.nameTags = tags;
    // The indicators come after the name tags and before the banners, so they are drawn between
    // the two. Being in this layer, they disappear with it although their bar does not.
    RectTransform* indicators = f.MakeRect(over, "OffScreen");
    BuildProgress(ui, f, root, indicators->gameObject());

    // The pieces from here on follow one pattern: an outer object to switch on and off, and inside
    // it a label to write to. GameUI gets both, unless the text is fixed.
    GameObject* countdown = f.MakeRect(over, "ArenaStartTimer")->gameObject();
    ui.arenaStartTimerText =
        Text(f, countdown, "Text", "3", 240, {660, 330}, {600, 280}, TextAlign::Center, t.accent);
    ui.arenaStartTimerObj = countdown;
    countdown->SetActive(false);

    GameObject* tut = f.MakeRect(over, "TutorialNotice")->gameObject();
    Text(f, tut, "Text", "Learn the controls, then win the race", 40, {460, 600}, {1000, 60});
    ui.tutNotiObj = tut;
    tut->SetActive(false);

    GameObject* combo = f.MakeRect(over, "Combo")->gameObject();
    ui.comboText = Text(f, combo, "Text", "", 72, {460, 240}, {1000, 100}, TextAlign::Center, t.gold);
    ui.comboObj = combo;
    combo->SetActive(false);

    // GameUI calls the object finalLapObj, but the text starts empty and is written through
    // messageText, so the banner can carry other messages.
    GameObject* banner = f.MakeRect(over, "Banner")->gameObject();
    ui.messageText = Text(f, banner, "Text", "", 120, {160, 320}, {1600, 150});
    ui.finalLapObj = banner;
    banner->SetActive(false);

    // Covers nearly the same area as the banner and is made after it, so the warning lies on top
    // if both are active.
    GameObject* warning = f.MakeRect(over, "BossWarning")->gameObject();
    ui.bossWarningText = Text(f, warning, "Text", "", 96, {160, 330}, {1600, 130}, TextAlign::Center, t.bad);
    ui.bossWarningObj = warning;
    warning->SetActive(false);
}

void BuildTouchControls(GameUI& ui, UIFactory& f, GameObject* root) {
    RectTransform* holder = f.MakeRect(root, "TouchControls");
    // The component sits on the holder and the widgets on the pad, so hiding the pad leaves
    // TouchControls itself active.
    auto* controls = holder->gameObject()->AddComponent<TouchControls>();
    GameObject* pad = Layer(f, holder->gameObject(), "Pad");
    controls->panel = pad;
    struct Place {
        const char* label;
        Vector2 center;
        float radius;
    };
    constexpr float r = GameUILayout::kControlRadius;
    constexpr float fr = GameUILayout::kFireRadius;
    // The order has to match the indices in TouchControls, because buttons are stored and looked
    // up by position: Fire1 and Fire2 must select the two FIRE entries.
    const Place places[TouchControls::kCount] = {
        {"BRAKE", {160, 910}, r},       {"DUCK", {380, 960}, r},   {"JUMP", {1540, 960}, r},
        {"BOOST", {1760, 910}, r + 10}, {"FIRE", {1600, 730}, fr}, {"FIRE 2", {1780, 690}, fr},
    };
    // The tutorials' mask dims the race under the controls.
    Image* mask = f.MakeImage(pad, "TutorialMask", {0.0f, 0.0f, 0.0f, 0.45f});
    mask->gameObject()->SetActive(false);
    ui.tutMask = mask->gameObject();
    for (int i = 0; i < TouchControls::kCount; ++i) {
        const Place& p = places[i];
        Image* ring = f.MakeImage(pad, "HighLight", Color::Clear());
        ring->SetShape(Image::Shape::Ellipse).SetOutline(10.0f, f.theme().gold);
        // The ring is 14 units larger all round and its fill is clear, so it frames the button.
        // For JUMP the radius is 92 + 14 = 106 and the box starts at x 1434.
        const float rr = p.radius + 14.0f;
        RT(ring)->Place({p.center.x - rr, p.center.y - rr}, {rr * 2, rr * 2});
        ring->gameObject()->SetActive(false);
        // Same order as the buttons, so one index selects a control and its highlight.
        ui.highLightObjs.push_back(ring->gameObject());
        // A hold button gets no callback here; it is handed to the controls instead.
        engine::Button* b = f.MakeHoldButton(pad, p.label, p.label, p.radius);
        RT(b)->Place({p.center.x - p.radius, p.center.y - p.radius}, {p.radius * 2, p.radius * 2});
        controls->buttons[static_cast<size_t>(i)] = b;
    }
    // The fire buttons are hidden one by one, so showing the pad alone does not bring them up.
    controls->buttons[TouchControls::Fire1]->gameObject()->SetActive(false);
    controls->buttons[TouchControls::Fire2]->gameObject()->SetActive(false);
    pad->SetActive(false);
    ui.touchControls = controls;
}

}  // namespace

// The range test comes before the cast, since -1 as a size_t would be a huge index. The returned
// view points at a string literal and stays valid for the whole run.
std::string_view GameUILayout::WeaponName(int kind) {
    return kind >= 0 && kind < kWeaponKindCount ? kWeaponNames[static_cast<size_t>(kind)]
                                                : std::string_view{};
}

std::string_view GameUILayout::WeaponEnumName(int kind) {
    return kind >= 0 && kind < kWeaponKindCount ? kWeaponEnumNames[static_cast<size_t>(kind)]
                                                : std::string_view{};
}

// Meant to run once for a GameUI: the marks, trigger marks and highlights are appended to its
// lists, so a second run would double them.
void GameUILayout::Build(GameUI& ui) {
    engine::Scene& scene = ui.scene();
    UIFactory f(scene);
    engine::Canvas* canvas = f.MakeCanvas("HudCanvas", 0, ui.transform());
    ui.canvas = canvas;
    GameObject* root = canvas->gameObject();
    // The borders are made first, so everything else in the HUD is drawn over them.
    ui.redBorderImg = Border(f, root, "RedBorder", 26, {0.95f, 0.15f, 0.1f, 0.0f});
    ui.lowHealthImg = Border(f, root, "LowHealth", 70, {1, 0, 0, 0});
    BuildStats(ui, f, root);
    BuildCounters(ui, f, root);
    BuildWeaponSlots(ui, f, root);
    BuildOverRace(ui, f, root);  // with the progress bar, whose markers own indicators in it
    BuildBoosters(ui, f, root);
    BuildTouchControls(ui, f, root);
    BuildTutorialBooster(ui, f, root);
    // Made last, so the choice panel covers the rest of the HUD, touch controls included.
    BuildWeaponChoice(ui, f, root);
}

}  // namespace game
