#pragma once

#include <array>
#include <vector>

#include "game/ui/Panel.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Toggle;
}  // namespace engine

namespace game {

// "Enjoying the game?": five stars, and for fewer than five a few reasons to tick.
class RatePanel : public Panel, public engine::Published<RatePanel> {
public:
    static constexpr const char* kStorePage = "https://gearstorm.example/rate";

    engine::GameObject* ratePanel = nullptr;
    engine::GameObject* feedbackpanel = nullptr;
    // Each named after its reason: "FEEDBACK_" + the name is the analytics event.
    std::vector<engine::Toggle*> feedbackOptions;
    std::array<engine::Image*, 5> starImgs{};
    engine::Button* rateBtn = nullptr;
    int currentStar = 0;
    int openCount = 0;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp();
    // index -1..4, one per star button; -1 is none.
    void SetStar(int index);
    void RateNow();
    void SubmitFeedback();
    void Later() { Close(); }
    bool isFeedbackShown() const;
};

}  // namespace game
