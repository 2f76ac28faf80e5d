/*
 * Checks the lookups that tie keys, gamepad buttons and gamepad axes to their names, and keys to
 * SDL scancodes. Walks over the enums take each value to its name or scancode and back, so an
 * enumerator added without an entry fails here, and short tables pin particular spellings and
 * positions. Looking up a name ignores case and gives an optional that is empty for unknown text.
 */
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/GamepadAxis.hpp"
#include "engine/input/GamepadButton.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/KeyScancode.hpp"

namespace engine {
namespace {

TEST(KeyNames, EveryKeyHasADistinctNameThatReadsBack) {
    std::set<std::string> seen;
    for (int i = 1; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        const std::string name(KeyName(key));
        // Stops the test at a nameless key and prints the index, since there is no name to print.
        ASSERT_FALSE(name.empty()) << i;
        // The set refuses a name it already holds, so two keys that share a name are caught here
        // even if one of them reads back correctly.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
}

// Several spellings may lead to one key, as Return and Enter or Esc and Escape do, but KeyName
// gives a single one. Digits are named by the bare figure, so "7" is Digit7.
TEST(KeyNames, ReadsCommonSpellings) {
    const struct {
        const char* name;
        Key key;
    } cases[] = {
        {"Right", Key::Right},   {"D", Key::D},          {"Space", Key::Space}, {"Escape", Key::Escape},
        {"F11", Key::F11},       {"F1", Key::F1},        {"7", Key::Digit7},    {"space", Key::Space},
        {"ESCAPE", Key::Escape}, {"Return", Key::Enter}, {"Esc", Key::Escape},  {"LeftShift", Key::LeftShift},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

// The lookup matches whole names and trims nothing, so " Right" is refused and any stripping of
// spaces must happen before the call. KeyName gives "None" for a value that is no key, yet that
// text does not read back, so it cannot be bound by name.
TEST(KeyNames, RefusesUnknownNames) {
    for (const char* name : {"", "None", "Rigth", "F13", "Key:Right", " Right", "10"}) {
        EXPECT_FALSE(KeyFromName(name).has_value()) << '"' << name << '"';
    }
    EXPECT_EQ(KeyName(Key::Count), "None");
}

// SDL scancodes name positions on the keyboard, not the letters that a layout puts there. SDL
// places 0 after 9, so 0, 1 and 9 are all listed to catch a mapping that simply counts up from
// Digit0. Scancodes with no key of their own, such as mute, give None.
TEST(KeyScancodes, MapPhysicalPositions) {
    const struct {
        SDL_Scancode scancode;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_0, Key::Digit0},
        {SDL_SCANCODE_1, Key::Digit1},
        {SDL_SCANCODE_9, Key::Digit9},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
        {SDL_SCANCODE_AC_BACK, Key::AppBack},
        {SDL_SCANCODE_UNKNOWN, Key::None},
        {SDL_SCANCODE_MUTE, Key::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    }
    // A value past the end of SDL's range must give None and must not be used as an index.
    EXPECT_EQ(KeyFromScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), Key::None);
}

// Going from key to scancode and back also shows that no two keys share a scancode, since one of
// them would then read back as the other.
TEST(KeyScancodes, EveryKeyHasAScancodeThatMapsBack) {
    for (int i = 1; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        const SDL_Scancode sc = ScancodeFromKey(key);
        EXPECT_NE(sc, SDL_SCANCODE_UNKNOWN) << KeyName(key);
        EXPECT_EQ(KeyFromScancode(sc), key) << KeyName(key);
    }
    EXPECT_EQ(ScancodeFromKey(Key::None), SDL_SCANCODE_UNKNOWN);
}

TEST(GamepadNames, ButtonsAndAxesReadBackAndDoNotOverlap) {
    std::set<std::string> seen;
    for (int i = 0; i < kGamepadButtonCount; ++i) {
        const auto b = static_cast<GamepadButton>(i);
        const std::string name(GamepadButtonName(b));
        EXPECT_EQ(GamepadButtonFromName(name), b) << name;
        // Binding text writes buttons and axes after the same "Pad:" prefix, so a name known to
        // both lookups would be ambiguous there. The set shared by both loops checks the same
        // across all names.
        EXPECT_FALSE(GamepadAxisFromName(name).has_value()) << name;
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    for (int i = 0; i < kGamepadAxisCount; ++i) {
        const auto a = static_cast<GamepadAxis>(i);
        const std::string name(GamepadAxisName(a));
        EXPECT_EQ(GamepadAxisFromName(name), a) << name;
        EXPECT_FALSE(GamepadButtonFromName(name).has_value()) << name;
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    EXPECT_EQ(GamepadButtonFromName("leftshoulder"), GamepadButton::LeftShoulder);
    EXPECT_EQ(GamepadAxisFromName("RIGHTTRIGGER"), GamepadAxis::RightTrigger);
    EXPECT_FALSE(GamepadButtonFromName("Select").has_value());
    EXPECT_FALSE(GamepadAxisFromName("LeftZ").has_value());
}

}  // namespace
}  // namespace engine
