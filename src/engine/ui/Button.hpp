#pragma once

#include <array>
#include <functional>

#include "engine/ui/Selectable.hpp"

namespace engine {

// A press target. In Click mode (menus) a press is captured by the button and a release
// over it is a click; in Hold mode (the HUD's boost, brake, jump...) the button is held
// while any finger is on it, a finger sliding onto it included, and let go when the last
// one lifts or slides off. Each finger is its own press: two fingers on one hold button
// keep it held until both are gone. MenuConfirm on a focused button presses it like a
// finger (and clicks it at once in Click mode).
class Button : public Selectable {
public:
    enum class Mode : uint8_t { Click, Hold };

    Mode mode = Mode::Click;
    std::function<void()> onClick;
    // A contact began or ended pressing (pointer id; UIPointerEvent::kSubmitPointerId for
    // the confirm key).
    std::function<void(int)> onPress;
    std::function<void(int)> onRelease;
    // Every frame while held, with the real seconds of the frame.
    std::function<void(float)> onHold;

    bool isHeld() const { return holdCount_ > 0; }
    int holdCount() const { return holdCount_; }
    // Real seconds since the button became held (0 when not held).
    float heldTime() const { return heldTime_; }

    void OnPointerDown(const UIPointerEvent& e) override;
    void OnPointerUp(const UIPointerEvent& e, bool isInside) override;
    void OnSubmitDown() override;
    void OnSubmitUp() override;
    // Hold mode: the router reports which contacts are over the button.
    void HoldBegin(int pointerId);
    void HoldEnd(int pointerId);
    bool isHeldBy(int pointerId) const;

    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kMaxHolders = 18;
    bool Add(int pointerId);
    bool Remove(int pointerId);

    std::array<int, kMaxHolders> holders_{};
    int holdCount_ = 0;
    float heldTime_ = 0.0f;
};

}  // namespace engine
