#pragma once

#include <functional>

#include "engine/core/Color.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class GameObject;
class RectTransform;

// An on/off switch: a click, a tap or MenuConfirm flips it. What shows the state is up
// to the builder: objects shown only while on or only while off (the game's mute and
// unmute marks), a knob that slides to the right end while on, and the target graphic's
// colour per state.
class Toggle : public Selectable {
public:
    std::function<void(bool)> onValueChanged;
    GameObject* onObject = nullptr;
    GameObject* offObject = nullptr;
    RectTransform* knob = nullptr;
    bool hasStateColors = false;
    Color onColor = Color::White();
    Color offColor = Color::White();

    bool isOn() const { return isOn_; }
    // `notify`: whether onValueChanged hears of it (not when filling a panel from saved
    // settings).
    void SetIsOn(bool on, bool notify = true);
    void Flip() { SetIsOn(!isOn_); }
    // Shows the state again after the builder changed what shows it.
    void Refresh();

    void OnPointerUp(const UIPointerEvent& e, bool isInside) override;
    void OnPointerDown(const UIPointerEvent& e) override;
    void OnSubmitDown() override;
    void OnSubmitUp() override;
    void Start() override;

private:
    bool isOn_ = false;
};

}  // namespace engine
