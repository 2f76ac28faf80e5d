/*
 * Translates between keys and their readable names through one table indexed by the key's numeric
 * value. Reading a name ignores ASCII case, tries the table first and then two extra spellings, so
 * "return" gives Enter although the table calls it "Enter". Unknown text yields an empty optional,
 * while an out-of-range key reads as "None".
 */
#include "engine/input/Key.hpp"

#include <array>

#include "engine/input/NameMatch.hpp"

namespace engine {
namespace {

// Entries must follow the order of the Key enum, since position is the only link between them. Too
// few entries would still compile and leave empty names at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "Right",
    "Left",
    "Up",
    "Down",
    "Space",
    "Enter",
    "Escape",
    "Backspace",
    "Tab",
    "CapsLock",
    "LeftShift",
    "RightShift",
    "LeftCtrl",
    "RightCtrl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Insert",
    "Delete",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "PrintScreen",
    "ScrollLock",
    "Pause",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "Semicolon",
    "Apostrophe",
    "Grave",
    "Comma",
    "Period",
    "Slash",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadDivide",
    "KeypadMultiply",
    "KeypadMinus",
    "KeypadPlus",
    "KeypadEnter",
    "KeypadPeriod",
    "AppBack",
};

}  // namespace

std::string_view KeyName(Key key) { return NameIn(kNames, key, kNames[0]); }

std::optional<Key> KeyFromName(std::string_view name) {
    // Starting at 1 skips "None", so that word is not accepted as a key.
    if (const auto key = ValueNamed<Key>(kNames, name, 1)) return key;
    // SDL and most games call these by other names; players editing bindings will too.
    if (NamesMatch("Return", name)) return Key::Enter;
    if (NamesMatch("Esc", name)) return Key::Escape;
    return std::nullopt;
}

}  // namespace engine
