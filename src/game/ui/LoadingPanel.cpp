/*
 * Covers the screen with an opaque backdrop and runs a display that lasts a fixed time, whatever
 * work goes on behind it. SetUp picks a tip and calls Active, which restarts the clock. Update
 * moves the text and the bar on from that clock and calls Hide once kShowSeconds is reached, and
 * the end of the close tween deactivates the panel.
 */
#include "game/ui/LoadingPanel.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "engine/ui/UITween.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

namespace {
// The six frames match the % 6 in Update; the dots grow to three and shrink again, so the cycle
// joins up.
constexpr const char* kLoading[] = {"LOADING",    "LOADING.",  "LOADING..",
                                    "LOADING...", "LOADING..", "LOADING."};
}

void LoadingPanel::Build(engine::UIFactory& ui) {
    engine::GameObject* panel = gameObject();
    engine::RectTransform::Of(panel)->Stretch();
    ui.MakeScope(panel, true);
    panel->AddComponent<engine::Canvas>();
    ui.AddTween(panel)->openStyle = {0.12f, false, 1.0f, true, {}};
    ui.MakeImage(panel, "Backdrop", {0.05f, 0.07f, 0.12f, 1.0f});
    loadingText = ui.MakeLabel(panel, "Loading", "LOADING", 110, ui.theme().accent);
    loadingText->SetAlignment(engine::TextAlign::Left);
    loadingText->rectTransform()->PlaceAt({0.5f, 0.5f}, {40, -120}, {620, 140});
    loadingBar = ui.MakeBar(panel, "Bar", ui.theme().accent);
    // The image kept in loadingBar is the part that fills, so its parent is the one placed, to
    // position the bar as a whole.
    loadingBar->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()->PlaceAt(
        {0.5f, 0.5f}, {0, 20}, {900, 34});
    tipText = ui.MakeLabel(panel, "Tip", "", 36);
    tipText->SetBold(false).SetWrap(true);
    tipText->rectTransform()->PlaceAt({0.5f, 1.0f}, {0, -120}, {1500, 120});
}

void LoadingPanel::SetUp() {
    ++openCount;
    // The tip draws from a generator of its own: not even the cosmetic one, whose draws
    // place the camera's shakes (and so what a race shows) the same for a seed.
    if (!tips.empty()) {
        tip = "Tip: " + tips[static_cast<size_t>(tipRandom_.Range(0, static_cast<int>(tips.size())))];
        if (tipText != nullptr) tipText->SetPlainText(tip);
    }
    Active();
}

// Does the work of Panel::Active without registering for the back key. Setting dots_ to -1, which
// matches no frame, makes the next Update write the text. A panel still closing counts as not
// open, so its opening tween plays again.
void LoadingPanel::Active() {
    shownFor_ = 0.0f;
    dots_ = -1;
    const bool wasOpen = gameObject()->activeSelf() && (ani == nullptr || !ani->isClosing());
    gameObject()->SetActive(true);
    if (ani != nullptr && !wasOpen) ani->PlayOpen();
    overrideBack = false;
}

void LoadingPanel::Hide() {
    if (ani != nullptr && gameObject()->activeInHierarchy()) {
        ani->PlayClose([this] { Deactive(); });
    } else {
        Deactive();
    }
}

void LoadingPanel::Update() {
    // The clock is already past the limit while the close tween plays; without this return, Hide
    // would be called again on each frame.
    if (ani != nullptr && ani->isClosing()) return;
    shownFor_ += time().unscaledDeltaTime;
    // At 0.5 s this gives 0.5 / 0.15 = 3.3, so frame 3, "LOADING...", while the bar below stands
    // at 0.5 / 0.8 = 0.625. The text is set only when the frame changes.
    const int dots = static_cast<int>(shownFor_ / kDotSeconds) % 6;
    if (dots != dots_ && loadingText != nullptr) loadingText->SetText(kLoading[dots]);
    dots_ = dots;
    if (loadingBar != nullptr) loadingBar->SetFillAmount(std::min(1.0f, shownFor_ / kShowSeconds));
    if (shownFor_ >= kShowSeconds) Hide();
}

}  // namespace game
