#include "game/ui/HudPainter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/RenderGroup.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/GameContent.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

using engine::CanvasPainter;
using engine::Color;
using engine::RectF;
using engine::TextAlign;
using engine::TextStyle;
using engine::Vector2;

namespace {

constexpr Color kInk{0.09f, 0.11f, 0.16f, 1.0f};
constexpr Color kPanel{0.07f, 0.09f, 0.14f, 0.82f};
constexpr Color kAccent{0.95f, 0.55f, 0.16f, 1.0f};
constexpr Color kGood{0.3f, 0.8f, 0.35f, 1.0f};
constexpr Color kBlue{0.2f, 0.55f, 0.95f, 1.0f};
constexpr Color kRed{0.9f, 0.2f, 0.2f, 1.0f};
constexpr Color kGold{0.98f, 0.8f, 0.2f, 1.0f};

TextStyle Style(float size, Color color, bool bold = true, TextAlign align = TextAlign::Center) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.align = align;
    s.outlineWidth = size * 0.06f;
    s.outlineColor = kInk;
    return s;
}

bool Inside(const RectF& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

// The HUD's top bar (the stats panels and the progress bar) ends here.
constexpr float kHudTopBarBottom = 215.0f;

ArenaLevelMap* Arena() {
    return dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
}

}  // namespace

void HudPainter::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (auto* render = scene().GetSystem<engine::RenderSystem>()) {
        overlay_ = render->AddOverlay([this](CanvasPainter& p) { Paint(p); }, 10);
    }
    if (input_ != nullptr) {
        const engine::InputActions& a = input_->actions();
        back_ = a.Find("Back");
        pause_ = a.Find("Pause");
        confirm_ = a.Find("MenuConfirm");
        left_ = a.Find("MenuLeft");
        right_ = a.Find("MenuRight");
        up_ = a.Find("MenuUp");
        down_ = a.Find("MenuDown");
        retry_ = a.Find("Retry");
    }
    homeLevel_ = std::clamp(PrefInfo::GetTotalUnlockedLevel(), 1, std::max(1, TotalLevels()));
    touch_ = {
        {{170, 900}, 95, "touch.brake", "BRAKE", false}, {{390, 930}, 95, "touch.duck", "DUCK", false},
        {{1530, 930}, 95, "touch.jump", "JUMP", false},  {{1750, 900}, 105, "touch.throttle", "BOOST", false},
        {{1590, 700}, 70, "touch.fire1", "FIRE", false}, {{1770, 660}, 70, "touch.fire2", "FIRE 2", false},
    };
}

void HudPainter::OnDestroy() {
    if (overlay_ != 0) {
        if (auto* render = scene().GetSystem<engine::RenderSystem>()) render->RemoveOverlay(overlay_);
    }
}

int HudPainter::TotalLevels() const { return GameController::Instance->levelManager->GetTotalLevel(0); }

HudPainter::Screen HudPainter::screen() const {
    if (Controller::Instance != nullptr && Controller::Instance->isHome) return Screen::Home;
    if (!GameUI::Instance->gameObject()->activeSelf()) return Screen::None;
    if (GameUI::Instance->IsResultOpen(time().unscaledTime)) return Screen::Result;
    if (paused_) return Screen::Pause;
    return Screen::Race;
}

void HudPainter::PauseGame() {
    // A decided race goes to its result screen; there is nothing left to pause.
    if (paused_ || screen() != Screen::Race || GameUI::Instance->result != GameUI::Result::None) return;
    paused_ = true;
    if (SoundManager::Instance != nullptr) pausedMusicVolume_ = SoundManager::Instance->ChangeVolumn(0.1f);
    GameController::Instance->Pause(true);
}

void HudPainter::LeavePause() {
    if (!paused_) return;
    paused_ = false;
    if (SoundManager::Instance != nullptr) SoundManager::Instance->ChangeVolumn(pausedMusicVolume_);
}

void HudPainter::ResumeGame() {
    if (!paused_) return;
    LeavePause();
    GameController::Instance->Resume(true);
}

void HudPainter::AddSoundSwitches(float y) {
    SettingPanel* settings = SettingPanel::Instance;
    if (settings == nullptr) return;
    const bool musicOn = engine::SettingsStore::Instance->GetInt("MusicOn", 1) == 1;
    const Screen screen = builtFor_;
    const auto refresh = [this, screen] {
        // New labels, same button under the cursor.
        const int focus = focused_;
        BuildButtons(screen);
        focused_ = std::min(focus, static_cast<int>(buttons_.size()) - 1);
    };
    const float w = 360.0f;
    const float x = (CanvasPainter::kWidth - 2 * w - 40.0f) / 2.0f;
    const Color off{0.3f, 0.3f, 0.35f, 1};
    buttons_.push_back({{x, y, w, 80.0f},
                        settings->isSFXEnabled ? "SOUND ON" : "SOUND OFF",
                        [settings, refresh] {
                            settings->SFXToggle();
                            refresh();
                        },
                        settings->isSFXEnabled ? kBlue : off});
    buttons_.push_back({{x + w + 40.0f, y, w, 80.0f},
                        musicOn ? "MUSIC ON" : "MUSIC OFF",
                        [settings, refresh] {
                            settings->MusicToggle();
                            refresh();
                        },
                        musicOn ? kBlue : off});
}

bool HudPainter::TouchControlsVisible() const {
    // Shown to players who touch or click the screen; keys and pads need no buttons.
    return showTouchControls && input_ != nullptr && input_->lastUsedDevice() == engine::InputDevice::Pointer;
}

Vector2 HudPainter::ToCanvas(Vector2 window) const {
    if (toCanvas) return toCanvas(window);
    const Vector2 size = input_ != nullptr ? input_->windowSize() : Vector2{1920, 1080};
    return {window.x * CanvasPainter::kWidth / std::max(1.0f, size.x),
            window.y * CanvasPainter::kHeight / std::max(1.0f, size.y)};
}

void HudPainter::BuildButtons(Screen s) {
    builtFor_ = s;
    buttons_.clear();
    focused_ = 0;
    GameController* gc = GameController::Instance;
    const float w = 340.0f;
    const float h = 96.0f;
    auto row = [&](std::vector<std::pair<std::string, std::function<void()>>> items, float y) {
        const float total =
            static_cast<float>(items.size()) * w + static_cast<float>(items.size() - 1) * 40.0f;
        float x = (CanvasPainter::kWidth - total) / 2.0f;
        for (size_t i = 0; i < items.size(); ++i) {
            buttons_.push_back({{x, y, w, h}, items[i].first, items[i].second, i == 0 ? kAccent : kBlue});
            x += w + 40.0f;
        }
    };
    switch (s) {
    case Screen::Home:
        row({{"PLAY",
              [this] {
                  if (Controller* flow = Controller::Instance) flow->PlayChallenge(homeLevel_ - 1);
              }}},
            760.0f);
        AddSoundSwitches(900.0f);
        break;
    case Screen::Pause:
        row({{"RESUME", [this] { ResumeGame(); }},
             {"RETRY",
              [this, gc] {
                  LeavePause();
                  gc->Retry();
              }},
             {"HOME",
              [this, gc] {
                  LeavePause();
                  gc->Close();
              }}},
            600.0f);
        AddSoundSwitches(740.0f);
        break;
    case Screen::Result:
        if (GameUI::Instance->result == GameUI::Result::Won) {
            row({{"NEXT", [gc] { gc->NextLevel(); }},
                 {"RETRY", [gc] { gc->Retry(); }},
                 {"HOME", [gc] { gc->Close(); }}},
                800.0f);
        } else {
            row({{"RETRY", [gc] { gc->Retry(); }}, {"HOME", [gc] { gc->Close(); }}}, 800.0f);
        }
        break;
    default:
        break;
    }
}

void HudPainter::HandleButtons() {
    if (buttons_.empty() || input_ == nullptr) return;
    const engine::Input& in = *input_;
    if (in.GetActionDown(left_) || in.GetActionDown(up_)) focused_ = std::max(0, focused_ - 1);
    if (in.GetActionDown(right_) || in.GetActionDown(down_)) {
        focused_ = std::min(static_cast<int>(buttons_.size()) - 1, focused_ + 1);
    }
    for (int i = 0; i < in.pointerCount(); ++i) {
        const engine::Pointer& p = in.GetPointer(i);
        if (!p.releasedThisFrame) continue;
        const Vector2 at = ToCanvas(p.position);
        for (const Button& b : buttons_) {
            if (Inside(b.rect, at)) {
                auto press = b.onPress;
                press();
                return;
            }
        }
    }
    if (in.GetActionDown(confirm_)) {
        auto press = buttons_[static_cast<size_t>(focused_)].onPress;
        press();
    }
}

void HudPainter::HandleTouchControls() {
    if (input_ == nullptr) return;
    engine::InputActions& actions = input_->actions();
    const bool visible = TouchControlsVisible();
    for (TouchControl& t : touch_) {
        bool held = false;
        if (visible) {
            for (int i = 0; i < input_->pointerCount(); ++i) {
                const engine::Pointer& p = input_->GetPointer(i);
                if (!p.isDown) continue;
                if ((ToCanvas(p.position) - t.center).Magnitude() <= t.radius) held = true;
            }
        }
        if (held != t.held) {
            t.held = held;
            actions.SetVirtual(t.source, held);
        }
    }
}

void HudPainter::Update() {
    if (input_ == nullptr) return;
    if (pauseOnFocusLoss && input_->focusLost()) PauseGame();
    // A result that came in while paused (a bot's win runs in real time) takes the
    // screen; the pause lets go of the music.
    if (paused_ && screen() == Screen::Result) LeavePause();
    const Screen s = screen();
    if (s != builtFor_) BuildButtons(s);
    const engine::Input& in = *input_;
    const double now = time().unscaledTime;
    switch (s) {
    case Screen::Home: {
        const int unlocked = std::clamp(PrefInfo::GetTotalUnlockedLevel(), 1, std::max(1, TotalLevels()));
        if (in.GetActionDown(left_)) homeLevel_ = std::max(1, homeLevel_ - 1);
        if (in.GetActionDown(right_)) homeLevel_ = std::min(unlocked, homeLevel_ + 1);
        for (int i = 0; i < in.pointerCount(); ++i) {
            const engine::Pointer& p = in.GetPointer(i);
            if (!p.releasedThisFrame) continue;
            const Vector2 at = ToCanvas(p.position);
            if (Inside({560, 520, 120, 120}, at)) homeLevel_ = std::max(1, homeLevel_ - 1);
            if (Inside({1240, 520, 120, 120}, at)) homeLevel_ = std::min(unlocked, homeLevel_ + 1);
        }
        homeLevel_ = std::clamp(homeLevel_, 1, unlocked);
        if (in.GetActionDown(back_)) {
            if (now < quitArmedUntil_) {
                quitRequested = true;
            } else {
                quitArmedUntil_ = now + 2.0;
            }
        }
        if (in.GetActionDown(confirm_)) {
            if (Controller* flow = Controller::Instance) flow->PlayChallenge(homeLevel_ - 1);
            return;
        }
        HandleButtons();
        break;
    }
    case Screen::Race:
        if ((in.GetActionDown(back_) || in.GetActionDown(pause_)) && GameUI::Instance->canBack) PauseGame();
        HandleTouchControls();
        break;
    case Screen::Pause:
        if (in.GetActionDown(back_) || in.GetActionDown(pause_)) {
            ResumeGame();
            return;
        }
        if (in.GetActionDown(retry_)) {
            LeavePause();
            GameController::Instance->Retry();
            return;
        }
        HandleButtons();
        break;
    case Screen::Result:
        if (in.GetActionDown(retry_)) {
            GameController::Instance->Retry();
            return;
        }
        if (in.GetActionDown(back_)) {
            GameController::Instance->Close();
            return;
        }
        HandleButtons();
        break;
    case Screen::None:
        break;
    }
    if (s != Screen::Race) {
        // Touch buttons let go when their screen goes.
        for (TouchControl& t : touch_) {
            if (t.held) {
                t.held = false;
                input_->actions().SetVirtual(t.source, false);
            }
        }
    }
}

// --- drawing -------------------------------------------------------------------------

void HudPainter::PaintStar(CanvasPainter& p, Vector2 c, float r, bool filled) {
    // One shape kept for every star, so a frame of stars allocates nothing.
    engine::Shape& star = star_;
    star.type = engine::ShapeType::Polygon;
    star.points.resize(10);
    for (int i = 0; i < 10; ++i) {
        const float a = -engine::Mathf::PI / 2.0f + static_cast<float>(i) * engine::Mathf::PI / 5.0f;
        const float rr = i % 2 == 0 ? r : r * 0.45f;
        star.points[static_cast<size_t>(i)] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
    }
    star.style =
        engine::ShapeStyle::Outlined(filled ? kGold : Color{0.25f, 0.27f, 0.33f, 1.0f}, kInk, r * 0.09f);
    p.list().AddShape(star);
}

void HudPainter::PaintButtons(CanvasPainter& p) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = buttons_[i];
        const bool focus = static_cast<int>(i) == focused_;
        RectF shadow = b.rect;
        shadow.y += 8;
        p.FillRoundedRect(shadow, 26, {0, 0, 0, 0.35f});
        p.RoundedRect(
            b.rect, 26,
            engine::ShapeStyle::Outlined(b.color, focus ? Color::White() : kInk, focus ? 6.0f : 4.0f));
        p.Text(b.label, {b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2}, Style(46, Color::White()));
    }
}

void HudPainter::ShowNotice(const std::string& text) {
    notices_.push_back(text);
    noticeUntil_ = time().unscaledTime + 10.0;
}

void HudPainter::Paint(CanvasPainter& p) {
    const Screen s = screen();
    switch (s) {
    case Screen::Home:
        PaintHome(p);
        break;
    case Screen::Race:
        PaintRace(p, false);
        break;
    case Screen::Pause:
        PaintRace(p, true);
        PaintPause(p);
        break;
    case Screen::Result:
        PaintRace(p, true);
        PaintResult(p);
        break;
    case Screen::None:
        break;
    }
    // Notices go on top of everything, clear of the buttons: the home screen's are
    // along its foot, so they sit at the top there.
    if (!notices_.empty() && time().unscaledTime < noticeUntil_) {
        const bool top = s == Screen::Home;
        float y = top ? 40.0f : 960.0f;
        for (auto it = notices_.rbegin(); it != notices_.rend(); ++it, y += top ? 44.0f : -44.0f) {
            p.FillRoundedRect({30, y - 22, 1860, 40}, 12, kPanel);
            p.Text(*it, {960, y - 2}, Style(22, kGold, false));
        }
    }
}

void HudPainter::PaintRace(CanvasPainter& p, bool underPanel) {
    GameUI& ui = *GameUI::Instance;
    PlayerController* player = PlayerController::Instance;
    ArenaLevelMap* arena = Arena();
    const double now = time().unscaledTime;

    // Red border of the countdown.
    if (ui.redBorderAlpha > 0.01f) {
        const Color red{0.95f, 0.15f, 0.1f, 0.55f * ui.redBorderAlpha};
        p.FillRect({0, 0, 1920, 26}, red);
        p.FillRect({0, 1054, 1920, 26}, red);
        p.FillRect({0, 0, 26, 1080}, red);
        p.FillRect({1894, 0, 26, 1080}, red);
    }

    // Health and gas.
    // Whatever killed it (a fall, a trap), a dead rider has no health left.
    const float hp = player->maxHealth > 0 && !player->isDead
                         ? std::clamp(player->currentHealth / player->maxHealth, 0.0f, 1.0f)
                         : 0.0f;
    const float gas = player->maxThrottleValue > 0
                          ? std::clamp(player->throttleValue / player->maxThrottleValue, 0.0f, 1.0f)
                          : 0.0f;
    p.FillRoundedRect({40, 34, 440, 118}, 20, kPanel);
    p.Text(PrefInfo::GetName(), {62, 62}, Style(30, Color::White(), true, TextAlign::Left));
    p.FillRoundedRect({62, 84, 396, 24}, 12, {0.2f, 0.05f, 0.05f, 1});
    if (hp > 0) p.FillRoundedRect({62, 84, 396 * hp, 24}, 12, hp > 0.5f ? kGood : kRed);
    p.FillRoundedRect({62, 116, 396, 18}, 9, {0.05f, 0.1f, 0.2f, 1});
    if (gas > 0) p.FillRoundedRect({62, 116, 396 * gas, 18}, 9, player->isThrottling ? kAccent : kBlue);

    // Progress bar with a marker per rider (1450 units wide).
    if (arena != nullptr && arena->currentRound >= 0 && arena->currentRound < arena->GetTotalRound()) {
        const float x0 = 235.0f;
        const float width = 1450.0f;
        const float y = 190.0f;
        p.FillRoundedRect({x0 - 10, y - 12, width + 20, 24}, 12, kPanel);
        for (float mark : ui.triggerMarks) {
            const float fx =
                x0 + width * std::clamp(mark / std::max(1.0f, arena->GetGoalDistance()), 0.0f, 1.0f);
            p.FillRect({fx - 2, y - 10, 4, 20}, {1, 1, 1, 0.5f});
        }
        p.Text("FINISH", {x0 + width + 20, y}, Style(26, Color::White(), true, TextAlign::Left));
        for (BikeControllerAbstract* r : ui.riders) {
            if (r == nullptr || !r->gameObject()->activeSelf() || r->isDead) continue;
            if (r->currentRound != player->currentRound) continue;
            const float fx =
                x0 + width * std::clamp(r->BodyPosition().x / std::max(1.0f, arena->GetGoalDistance()), 0.0f,
                                        1.0f);
            const bool me = r == player;
            p.Circle({fx, y}, me ? 17.0f : 13.0f,
                     engine::ShapeStyle::Outlined(me ? Color::White() : r->info.color, kInk, 3.0f));
        }
        p.Text(ui.roundLabel, {960, 140}, Style(40, Color::White()));
    }

    // Coins earned and kills.
    p.FillRoundedRect({1500, 34, 380, 118}, 20, kPanel);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d", GameController::Instance->currentEarnedCoin);
    p.FillCircle({1540, 72}, 20, kGold);
    p.Text(buf, {1574, 72}, Style(36, kGold, true, TextAlign::Left));
    if (arena != nullptr) {
        std::snprintf(buf, sizeof buf, "KILLS %d/%d", arena->totalKill, arena->totalBot);
        p.Text(buf, {1522, 124}, Style(30, Color::White(), true, TextAlign::Left));
    }

    // What floats over the race (tags, banners, badges) never shows through a panel.
    if (!underPanel) PaintNameTags(p);

    // Countdown and banners.
    if (ui.startTimerVisible) p.Text(ui.startTimerText, {960, 470}, Style(240, kAccent));
    if (!underPanel) PaintBanner(p);
    if (!underPanel && ui.comboBadge >= 0 && ui.comboShownTime >= 0.0 && now - ui.comboShownTime < 2.0) {
        static constexpr std::array<const char*, GameUI::kComboBadges> kBadges = {
            "FIRST BLOOD!", "DOUBLE KILL!", "TRIPLE KILL!", "MULTI KILL!",
            "RAMPAGE!",     "UNSTOPPABLE!", "GODLIKE!"};
        const float age = static_cast<float>(now - ui.comboShownTime);
        const float alpha = age < 1.5f ? 1.0f : std::max(0.0f, 1.0f - (age - 1.5f) * 2.0f);
        TextStyle s = Style(72, kGold.WithAlpha(alpha));
        s.outlineColor = kInk.WithAlpha(alpha);
        p.Text(kBadges[static_cast<std::size_t>(std::min(ui.comboBadge, GameUI::kComboBadges - 1))],
               {960, 200}, s);
    }

    // Touch controls.
    if (screen() == Screen::Race && TouchControlsVisible()) {
        for (const TouchControl& t : touch_) {
            const Color fill = t.held ? Color{1, 1, 1, 0.35f} : Color{1, 1, 1, 0.14f};
            p.Circle(t.center, t.radius, engine::ShapeStyle::Outlined(fill, {1, 1, 1, 0.45f}, 4.0f));
            p.Text(t.label, t.center, Style(28, {1, 1, 1, 0.8f}));
        }
    }
}

void HudPainter::PaintBanner(CanvasPainter& p) {
    const double now = time().unscaledTime;
    const GameUI::Banner* banner = GameUI::Instance->BannerAt(now);
    if (banner == nullptr) return;
    const float age = static_cast<float>(now - banner->shownAt);
    if (banner->kind == GameUI::BannerKind::Warning) {
        if (std::fmod(age, 0.5f) < 0.35f) p.Text(banner->text, {960, 380}, Style(96, kRed));
        return;
    }
    // A note fades over its last half second; the ending stays until the result screen.
    const float left = static_cast<float>(banner->lifetime) - age;
    const float alpha = banner->kind == GameUI::BannerKind::Note ? std::clamp(left * 2.0f, 0.0f, 1.0f) : 1.0f;
    TextStyle s = Style(120, Color::White().WithAlpha(alpha));
    s.outlineColor = kInk.WithAlpha(alpha);
    p.Text(banner->text, {960, 380}, s);
}

void HudPainter::PaintNameTags(CanvasPainter& p) {
    const GameUI& ui = *GameUI::Instance;
    auto* render = scene().GetSystem<engine::RenderSystem>();
    const engine::Camera* camera = render != nullptr ? render->camera() : nullptr;
    if (camera == nullptr) return;
    struct Tag {
        RectF box;
        const BotController* bot;
    };
    constexpr int kMaxTags = 8;
    std::array<Tag, kMaxTags> tags{};
    int count = 0;
    constexpr float kNameSize = 28.0f;
    constexpr float kHeight = 56.0f;
    constexpr float kGap = 6.0f;
    for (BikeControllerAbstract* rider : ui.riders) {
        const auto* bot = dynamic_cast<const BotController*>(rider);
        if (bot == nullptr || bot->isDead || !bot->gameObject()->activeInHierarchy() || count == kMaxTags)
            continue;
        // A bot on another round than the one in view is not drawn, nor is its tag.
        if (const auto* group = bot->GetComponent<engine::RenderGroup>();
            group != nullptr && !group->IsShown())
            continue;
        const Vector2 body = bot->GetBody()->RenderMatrix().Translation();
        const Vector2 v = camera->WorldToViewport(body + Vector2{0.0f, 2.3f});
        if (v.x < -0.05f || v.x > 1.05f || v.y < -0.1f || v.y > 1.3f) continue;  // its rider is out of view
        const float w = std::max(p.MeasureText(bot->info.name, kNameSize, true).x, 110.0f) + 28.0f;
        const Vector2 at{v.x * CanvasPainter::kWidth, (1.0f - v.y) * CanvasPainter::kHeight};
        RectF box{std::clamp(at.x - w / 2.0f, 10.0f, CanvasPainter::kWidth - 10.0f - w), at.y - kHeight, w,
                  kHeight};
        box.y = std::clamp(box.y, kHudTopBarBottom, CanvasPainter::kHeight - kHeight);
        tags[static_cast<size_t>(count++)] = {box, bot};
    }
    // Left to right, each tag that meets one already placed goes above it, or below it
    // when there is no room above.
    std::sort(tags.begin(), tags.begin() + count,
              [](const Tag& a, const Tag& b) { return a.box.x < b.box.x; });
    const auto meets = [](const RectF& a, const RectF& b) {
        return a.x < b.x + b.w + kGap && b.x < a.x + a.w + kGap && a.y < b.y + b.h + kGap &&
               b.y < a.y + a.h + kGap;
    };
    for (int i = 1; i < count; ++i) {
        RectF& box = tags[static_cast<size_t>(i)].box;
        for (int guard = 0; guard < 4 * kMaxTags; ++guard) {
            int hit = -1;
            for (int j = 0; j < i && hit < 0; ++j) {
                if (meets(box, tags[static_cast<size_t>(j)].box)) hit = j;
            }
            if (hit < 0) break;
            const RectF& other = tags[static_cast<size_t>(hit)].box;
            const float above = other.y - kHeight - kGap;
            box.y = above >= kHudTopBarBottom ? above : other.y + other.h + kGap;
        }
    }
    for (int i = 0; i < count; ++i) {
        const Tag& tag = tags[static_cast<size_t>(i)];
        const RectF& b = tag.box;
        p.FillRoundedRect(b, 14, {0.07f, 0.09f, 0.14f, 0.6f});
        p.Text(tag.bot->info.name, {b.x + b.w / 2, b.y + 20}, Style(kNameSize, tag.bot->info.color));
        const float health = tag.bot->maxHealth > 0
                                 ? std::clamp(tag.bot->currentHealth / tag.bot->maxHealth, 0.0f, 1.0f)
                                 : 0.0f;
        const RectF bar{b.x + 14, b.y + 38, b.w - 28, 10};
        p.FillRoundedRect(bar, 5, {0.2f, 0.05f, 0.05f, 1});
        if (health > 0) p.FillRoundedRect({bar.x, bar.y, bar.w * health, bar.h}, 5, kRed);
    }
}

void HudPainter::PaintHome(CanvasPainter& p) {
    p.FillRect({0, 0, 1920, 1080}, {0.05f, 0.07f, 0.12f, 0.55f});
    p.Text("GEARSTORM", {960, 240}, Style(170, kAccent));
    p.Text("ride - fight - win", {960, 360}, Style(44, Color::White(), false));
    char buf[64];
    std::snprintf(buf, sizeof buf, "LEVEL %d", homeLevel_);
    p.FillRoundedRect({700, 510, 520, 140}, 30, kPanel);
    p.Text(buf, {960, 555}, Style(70, Color::White()));
    const int stars = PrefInfo::StarsOf(PrefInfo::GetLevelStats(homeLevel_));
    for (int i = 0; i < 3; ++i) PaintStar(p, {900.0f + 60.0f * static_cast<float>(i), 615}, 24, i < stars);
    const int unlocked = std::clamp(PrefInfo::GetTotalUnlockedLevel(), 1, std::max(1, TotalLevels()));
    p.Circle({620, 580}, 50,
             engine::ShapeStyle::Outlined(homeLevel_ > 1 ? kBlue : Color{0.3f, 0.3f, 0.35f, 1}, kInk, 4));
    p.Text("<", {620, 580}, Style(60, Color::White()));
    p.Circle(
        {1300, 580}, 50,
        engine::ShapeStyle::Outlined(homeLevel_ < unlocked ? kBlue : Color{0.3f, 0.3f, 0.35f, 1}, kInk, 4));
    p.Text(">", {1300, 580}, Style(60, Color::White()));
    std::snprintf(buf, sizeof buf, "%d of %d levels open  -  coins %d", unlocked, TotalLevels(),
                  PrefInfo::GetCoin());
    p.Text(buf, {960, 700}, Style(34, Color::White(), false));
    PaintButtons(p);
    // The quit notice takes the help line's place, under the buttons.
    if (time().unscaledTime < quitArmedUntil_) {
        p.Text("Press Esc again to quit", {960, 1025}, Style(40, kAccent));
    } else {
        p.Text("Arrows / A-D choose  -  Enter plays  -  Esc twice quits", {960, 1025},
               Style(28, {1, 1, 1, 0.7f}, false));
    }
}

void HudPainter::PaintPause(CanvasPainter& p) {
    p.FillRect({0, 0, 1920, 1080}, {0.02f, 0.03f, 0.06f, 0.6f});
    p.Text("PAUSED", {960, 440}, Style(140, Color::White()));
    PaintButtons(p);
    p.Text("Esc resumes  -  R retries", {960, 890}, Style(30, {1, 1, 1, 0.7f}, false));
}

void HudPainter::PaintResult(CanvasPainter& p) {
    const GameUI& ui = *GameUI::Instance;
    const bool won = ui.result == GameUI::Result::Won;
    p.FillRect({0, 0, 1920, 1080}, {0.02f, 0.03f, 0.06f, 0.55f});
    p.FillRoundedRect({460, 170, 1000, 580}, 40, kPanel);
    p.Text(won ? "YOU WON!" : "YOU LOST", {960, 280}, Style(120, won ? kGold : kRed));
    char buf[96];
    std::snprintf(buf, sizeof buf, "LEVEL %d", ui.level);
    p.Text(buf, {960, 390}, Style(44, Color::White()));
    if (won) {
        for (int i = 0; i < 3; ++i)
            PaintStar(p, {820.0f + 140.0f * static_cast<float>(i), 500}, 58,
                      ui.resultStarFlags[static_cast<size_t>(i)]);
        const char* labels[3] = {"WIN", "KILLS", "HEALTH"};
        for (int i = 0; i < 3; ++i)
            p.Text(labels[i], {820.0f + 140.0f * static_cast<float>(i), 580},
                   Style(24, Color::White(), false));
    } else {
        p.Text("We have a winner and it's not YOU", {960, 500}, Style(40, Color::White(), false));
    }
    std::snprintf(buf, sizeof buf, "Coins earned: %d", ui.resultCoin);
    p.Text(buf, {960, 660}, Style(40, kGold));
    PaintButtons(p);
}

}  // namespace game
