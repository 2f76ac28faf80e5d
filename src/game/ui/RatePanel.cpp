/*
 * Asks for a star rating and, below five stars, for what to improve. Build puts both views on one
 * card, and SetUp and RateNow switch between them so that one is active at a time. The chosen star
 * and the ticked reasons live in the panel and are cleared on each SetUp.
 */
#include "game/ui/RatePanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/app/AnalyticsManager.hpp"
#include "game/app/MasterControl.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

namespace {
const engine::Color kStarOn{0.98f, 0.8f, 0.2f, 1.0f};
const engine::Color kStarOff{0.25f, 0.27f, 0.33f, 1.0f};
// Each text is at once the switch's label, its object's name and the end of its analytics event,
// as in "FEEDBACK_Controls". Rewording one also renames its event.
constexpr const char* kReasons[] = {"Controls", "Difficulty", "Graphics", "Sound", "Levels", "Other"};
}  // namespace

void RatePanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1200, 760}, "RATE GEARSTORM");
    engine::GameObject* c = card->gameObject();

    ratePanel = ui.MakeRect(c, "Rate")->gameObject();
    PanelLayout::TextBlock(ui, ratePanel, "Question", 150, 80)->SetText("How do you like the game?");
    for (int i = 0; i < 5; ++i) {
        engine::Button* star = ui.MakeButton(
            ratePanel, "Star" + std::to_string(i), "", [this, i] { SetStar(i); }, kStarOff);
        // Offsets from the middle star: -340, -170, 0, 170 and 340.
        star->rectTransform()->PlaceAt({0.5f, 0.0f}, {(static_cast<float>(i) - 2.0f) * 170.0f, 270},
                                       {140, 140});
        engine::Label* mark = ui.MakeLabel(star->gameObject(), "Label", "\u2605", 96);
        mark->rectTransform()->Stretch();
        starImgs[static_cast<size_t>(i)] = star->GetComponent<engine::Image>();
    }
    auto rateRow = PanelLayout::ButtonRow(ui, ratePanel,
                                          {{"RATE", [this] { RateNow(); }}, {"LATER", [this] { Later(); }}});
    // Kept so that SetStar can lock RATE until a star is chosen.
    rateBtn = rateRow[0];

    feedbackpanel = ui.MakeRect(c, "Feedback")->gameObject();
    PanelLayout::TextBlock(ui, feedbackpanel, "Question", 140, 70)->SetText("What should we make better?");
    int n = 0;
    for (const char* reason : kReasons) {
        engine::Toggle* t = ui.MakeToggle(feedbackpanel, reason, reason, false, {});
        // SubmitFeedback reads this name to build the event, so it must stay equal to the reason.
        t->gameObject()->name = reason;
        // The switch sits on its track; the row is its parent.
        engine::RectTransform* row = engine::RectTransform::Of(t->transform()->parent()->gameObject());
        row->gameObject()->name = reason;
        const int line = n / 2;  // two reasons a line
        row->PlaceAt({0.5f, 0.0f},
                     {(n % 2 == 0 ? -270.0f : 270.0f), 240.0f + 100.0f * static_cast<float>(line)},
                     {480, 80});
        feedbackOptions.push_back(t);
        ++n;
    }
    PanelLayout::ButtonRow(ui, feedbackpanel,
                           {{"SEND", [this] { SubmitFeedback(); }}, {"LATER", [this] { Later(); }}});
}

bool RatePanel::isFeedbackShown() const { return feedbackpanel != nullptr && feedbackpanel->activeSelf(); }

void RatePanel::SetUp() {
    ++openCount;
    // An index of -1 means no star: RATE is locked and all five stars are dark.
    SetStar(-1);
    for (engine::Toggle* t : feedbackOptions) t->SetIsOn(false, false);
    if (ratePanel != nullptr) ratePanel->SetActive(true);
    if (feedbackpanel != nullptr) feedbackpanel->SetActive(false);
    Show();
}

void RatePanel::SetStar(int index) {
    if (rateBtn != nullptr) rateBtn->SetInteractable(index != -1);
    // Stars are indexed from 0 but counted from 1: pressing the third passes 2, stores 3 and
    // lights stars 0 to 2. An index of -1 stores 0.
    currentStar = index + 1;
    for (int i = 0; i < 5; ++i) {
        if (engine::Image* img = starImgs[static_cast<size_t>(i)])
            img->SetColor(i <= index ? kStarOn : kStarOff);
    }
}

void RatePanel::RateNow() {
    // Saved before the stars are looked at, so a low rating is recorded as rated too, even if the
    // feedback is never sent. The settings store must already exist.
    engine::SettingsStore::Instance->SetInt("Rate", 1);
    // Five stars open the store page and end here. Fewer keep the panel up and swap in the
    // feedback view.
    if (currentStar == 5) {
        if (MasterControl::Instance != nullptr) MasterControl::Instance->OpenURL(kStorePage);
        Close();
        return;
    }
    if (ratePanel != nullptr) ratePanel->SetActive(false);
    if (feedbackpanel != nullptr) feedbackpanel->SetActive(true);
}

void RatePanel::SubmitFeedback() {
    for (engine::Toggle* t : feedbackOptions) {
        // Each ticked reason is logged as its own event. With none ticked, or no analytics
        // manager, the panel just closes.
        if (t->isOn() && AnalyticsManager::Instance != nullptr)
            AnalyticsManager::Instance->LogEvent("FEEDBACK_" + t->gameObject()->name);
    }
    Close();
}

}  // namespace game
