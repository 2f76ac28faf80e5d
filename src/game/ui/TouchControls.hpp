#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/input/VirtualSourceId.hpp"

namespace engine {
class Button;
class Input;
}  // namespace engine

namespace game {

// The on-screen controls of a race: boost, brake, jump and duck, and a fire button per
// weapon slot while a weapon is held. Each is held while a finger (or the mouse) is on
// it and presses the same named actions as the keys and pads, through the touch sources
// the bindings name ("touch.throttle"...). They come up at the first press on the screen
// (in the race, or the last thing the player did before it) and go while a pad is in use; a covering panel
// takes them away, and whatever they held is let go with them.
class TouchControls : public engine::Component {
public:
    enum Control { Brake, Duck, Jump, Boost, Fire1, Fire2, kCount };
    static constexpr const char* kSources[kCount] = {"touch.brake",    "touch.duck",  "touch.jump",
                                                     "touch.throttle", "touch.fire1", "touch.fire2"};

    std::array<engine::Button*, kCount> buttons{};
    // Holds every control; shown and hidden as a whole.
    engine::GameObject* panel = nullptr;

    void Start() override;
    void Update() override;

    // Whether the player has touched the screen yet this run.
    bool hasBeenTouched() const { return isTouched_; }
    bool isShown() const;
    // A fire button shows only while its slot holds a weapon.
    void SetFireShown(int slot, bool shown);
    void SetCovered(bool covered);
    // A tutorial teaching control `index` (-1 none) shows the controls whatever is used.
    void SetTaught(int index);
    // Lets go of every control (a race ending, the HUD hiding).
    void ReleaseAll();

private:
    void Hold(int control, bool held);
    // Shows or hides the controls as the rules want them now.
    void Refresh();

    engine::Input* input_ = nullptr;
    std::array<engine::VirtualSourceId, kCount> sources_{};
    std::array<int, kCount> holders_{};
    bool isTouched_ = false;
    bool isCovered_ = false;
    int taught_ = -1;
};

}  // namespace game
