#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/GamepadAxis.hpp"
#include "engine/input/GamepadButton.hpp"
#include "engine/input/Key.hpp"

namespace engine {

// One way to hold an action down. As text (what the store keeps):
//   Key:Right              a keyboard key, by Key name
//   Pad:X                  a gamepad button on any connected pad
//   Pad:RightTrigger>0.5   a gamepad axis past a threshold (> or <), after the dead zone
//   Pad:LeftX<-0.5
//   Virtual:touch.throttle a named source set by on-screen buttons or scripts
struct InputBinding {
    enum class Kind : uint8_t { Key, GamepadButton, GamepadAxis, Virtual };

    Kind kind = Kind::Key;
    Key key = Key::None;
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    bool isAbove = true;  // axis > threshold; otherwise axis < threshold
    float threshold = 0.5f;
    std::string source;  // virtual source name

    static InputBinding OfKey(Key key);
    static InputBinding OfButton(GamepadButton button);
    static InputBinding OfAxis(GamepadAxis axis, bool isAbove, float threshold);
    static InputBinding OfVirtual(std::string source);

    // Canonical text, which Parse reads back to an equal binding.
    std::string ToString() const;
    // One item of a binding list (no commas). On failure `error` says what is wrong,
    // quoting the item: unknown key "Rigth" in "Key:Rigth".
    static std::optional<InputBinding> Parse(std::string_view item, std::string& error);

    bool operator==(const InputBinding& other) const;
};

}  // namespace engine
