/*
 * Draws the result screen and notices directly on the canvas painter and handles the result
 * screen's input. Each Update asks screen() what is showing, rebuilds the buttons when that answer
 * changes, and handles keys and pointers only while a result is open. Paint, called through an
 * overlay registered in Start, asks again and draws from the same buttons_ list, so what is seen
 * and what can be pressed share one set of rectangles. Home, pause and race get no drawing here
 * apart from notices.
 */
#include "game/ui/HudPainter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/GameContent.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/PausePanel.hpp"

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
constexpr Color kBlue{0.2f, 0.55f, 0.95f, 1.0f};
constexpr Color kRed{0.9f, 0.2f, 0.2f, 1.0f};
constexpr Color kGold{0.98f, 0.8f, 0.2f, 1.0f};

TextStyle Style(float size, Color color, bool bold = true, TextAlign align = TextAlign::Center) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.align = align;
    // The outline grows with the text, 6 percent of its size: 7.2 units for the 120 title, 2.4 for
    // size 40.
    s.outlineWidth = size * 0.06f;
    s.outlineColor = kInk;
    return s;
}

bool Inside(const RectF& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

}  // namespace

void HudPainter::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (auto* render = scene().GetSystem<engine::RenderSystem>()) {
        // The callback captures this, so the handle is kept and OnDestroy removes the overlay;
        // otherwise it would paint through a dead object.
        overlay_ = render->AddOverlay([this](CanvasPainter& p) { Paint(p); }, 10);
    }
    if (input_ != nullptr) {
        // Actions are looked up by name once here, and later frames use the stored results.
        const engine::InputActions& a = input_->actions();
        back_ = a.Find("Back");
        confirm_ = a.Find("MenuConfirm");
        left_ = a.Find("MenuLeft");
        right_ = a.Find("MenuRight");
        up_ = a.Find("MenuUp");
        down_ = a.Find("MenuDown");
        retry_ = a.Find("Retry");
    }
}

void HudPainter::OnDestroy() {
    if (overlay_ != 0) {
        if (auto* render = scene().GetSystem<engine::RenderSystem>()) render->RemoveOverlay(overlay_);
    }
}

int HudPainter::TotalLevels() const { return GameController::Instance->levelManager->GetTotalLevel(0); }

// The order sets the priority: home hides everything else, an inactive HUD means no screen at all,
// and an open result wins over an open pause panel.
HudPainter::Screen HudPainter::screen() const {
    if (Controller::Instance != nullptr && Controller::Instance->isHome) return Screen::Home;
    if (!GameUI::Instance->gameObject()->activeSelf()) return Screen::None;
    if (GameUI::Instance->IsResultOpen(time().unscaledTime)) return Screen::Result;
    if (PausePanel::Instance != nullptr && PausePanel::Instance->isOpen()) return Screen::Pause;
    return Screen::Race;
}

// A supplied toCanvas function takes over entirely. Otherwise each axis is scaled on its own, so
// the middle of the window maps to the middle of the canvas. The floor of 1 avoids dividing by
// zero when the window has no size.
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
    // Centres a row of equal buttons. Three take 3 * 340 + 2 * 40 = 1100 units and start at 410 on
    // a canvas 1920 wide. It needs at least one item, because size() - 1 is unsigned.
    auto row = [&](std::vector<std::pair<std::string, std::function<void()>>> items, float y) {
        const float total =
            static_cast<float>(items.size()) * w + static_cast<float>(items.size() - 1) * 40.0f;
        float x = (CanvasPainter::kWidth - total) / 2.0f;
        for (size_t i = 0; i < items.size(); ++i) {
            // The first button gets the accent colour and is also the one focused after a rebuild.
            buttons_.push_back({{x, y, w, h}, items[i].first, items[i].second, i == 0 ? kAccent : kBlue});
            x += w + 40.0f;
        }
    };
    switch (s) {
    case Screen::Result:
        // The result is read only when the buttons are built, so it has to be set before the
        // result screen opens.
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
    // Left and up both step back, right and down both step forward, and focus stops at the ends
    // without wrapping.
    if (in.GetActionDown(left_) || in.GetActionDown(up_)) focused_ = std::max(0, focused_ - 1);
    if (in.GetActionDown(right_) || in.GetActionDown(down_)) {
        focused_ = std::min(static_cast<int>(buttons_.size()) - 1, focused_ + 1);
    }
    for (int i = 0; i < in.pointerCount(); ++i) {
        const engine::Pointer& p = in.GetPointer(i);
        // A button fires on release, wherever the press began.
        if (!p.releasedThisFrame) continue;
        const Vector2 at = ToCanvas(p.position);
        for (const Button& b : buttons_) {
            if (Inside(b.rect, at)) {
                // The callback is copied first because it may lead to buttons_ being rebuilt,
                // which would destroy the function while it runs. The return leaves the loop for
                // the same reason.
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

void HudPainter::Update() {
    if (input_ == nullptr) return;
    const Screen s = screen();
    // Told every frame, so the HUD is uncovered again as soon as the result closes.
    GameUI::Instance->SetCoveredByScreen(s == Screen::Result);
    if (s != builtFor_) BuildButtons(s);
    if (s != Screen::Result) return;
    const engine::Input& in = *input_;
    // The retry and back keys are handled before the buttons and end the frame's work, so one
    // frame cannot trigger two actions.
    if (in.GetActionDown(retry_)) {
        GameController::Instance->Retry();
        return;
    }
    if (in.GetActionDown(back_)) {
        GameController::Instance->Close();
        return;
    }
    HandleButtons();
}

// --- drawing -------------------------------------------------------------------------

void HudPainter::PaintStar(CanvasPainter& p, Vector2 c, float r, bool filled) {
    // One shape kept for every star, so a frame of stars allocates nothing.
    engine::Shape& star = star_;
    star.type = engine::ShapeType::Polygon;
    star.points.resize(10);
    // Ten points, 36 degrees apart, start straight up and alternate between the outer radius and
    // 45 percent of it: for r 58 the inner points lie at 26.1.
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
        // Focus shows as a thicker white outline, so the fill colour can keep marking the main
        // choice.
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

bool HudPainter::hasNotice() const { return !notices_.empty() && time().unscaledTime < noticeUntil_; }

void HudPainter::ShowNotice(const std::string& text) {
    notices_.push_back(text);
    // All notices share one deadline, so a new one shows the earlier ones again for ten seconds.
    // Unscaled time keeps that length when game time slows or stops.
    noticeUntil_ = time().unscaledTime + 10.0;
}

void HudPainter::Paint(CanvasPainter& p) {
    const Screen s = screen();
    switch (s) {
    case Screen::Result:
        PaintResult(p);
        break;
    default:
        break;
    }
    // Notices go on top of everything, clear of the buttons: the home screen's are
    // along its foot, so they sit at the top there.
    if (!notices_.empty() && time().unscaledTime < noticeUntil_) {
        const bool top = s == Screen::Home;
        float y = top ? 40.0f : 960.0f;
        // The newest notice comes first, at the edge, and older ones stack inwards by 44: 960,
        // 916, 872 from the bottom, or 40, 84, 128 from the top.
        for (auto it = notices_.rbegin(); it != notices_.rend(); ++it, y += top ? 44.0f : -44.0f) {
            p.FillRoundedRect({30, y - 22, 1860, 40}, 12, kPanel);
            p.Text(*it, {960, y - 2}, Style(22, kGold, false));
        }
    }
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
    // Stars and captions use the same x values, 820, 960 and 1100, so each caption stands under
    // the star it explains.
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
    // Drawn last; the row starts at y 800, below the panel, which ends at 750.
    PaintButtons(p);
}

}  // namespace game
