#pragma once

#include <array>

#include "engine/input/ActionBindingDefault.hpp"

namespace engine::testing {

// The table the game registers, as the game will pass it in.
inline constexpr std::array<ActionBindingDefault, 15> kGameBindings = {{
    {"Throttle", "Key:Right,Key:D,Pad:RightTrigger>0.5,Pad:X,Virtual:touch.throttle"},
    {"Jump", "Key:Up,Key:W,Key:Space,Pad:A,Virtual:touch.jump"},
    {"Duck", "Key:Down,Key:S,Pad:B,Virtual:touch.duck"},
    {"Brake", "Key:Left,Key:A,Pad:LeftTrigger>0.5,Virtual:touch.brake"},
    {"FirePrimary", "Key:Z,Pad:LeftShoulder"},
    {"FireSecondary", "Key:X,Pad:RightShoulder"},
    {"Back", "Key:Escape,Pad:Back,Pad:Start"},
    {"Pause", "Key:P,Pad:Start"},
    {"Screenshot", "Key:F12"},
    {"Fullscreen", "Key:F11"},
    {"MenuUp", "Key:Up,Key:W,Pad:DpadUp,Pad:LeftY<-0.5"},
    {"MenuDown", "Key:Down,Key:S,Pad:DpadDown,Pad:LeftY>0.5"},
    {"MenuLeft", "Key:Left,Key:A,Pad:DpadLeft,Pad:LeftX<-0.5"},
    {"MenuRight", "Key:Right,Key:D,Pad:DpadRight,Pad:LeftX>0.5"},
    {"MenuConfirm", "Key:Enter,Key:Space,Pad:A"},
}};

}  // namespace engine::testing
