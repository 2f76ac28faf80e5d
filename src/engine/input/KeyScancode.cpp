/*
 * Translates between SDL scancodes and engine keys with two lookup tables built at compile time.
 * The pair list and the letter and digit ranges all go through one helper that fills both
 * directions together. Several scancodes may lead to one key, but a key leads back to a single
 * scancode, so a round trip from a scancode can end on a different one. Both lookups check the
 * range first and fall back to the "none" value of their result type.
 */
#include "engine/input/KeyScancode.hpp"

#include <array>

namespace engine {
namespace {

struct Pair {
    SDL_Scancode scancode;
    Key key;
};

// Letters and digits are contiguous in both enums and handled by arithmetic below.
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_RETURN2, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock},
    {SDL_SCANCODE_PAUSE, Key::Pause},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_GRAVE, Key::Grave},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},
    {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_AC_BACK, Key::AppBack},
};

struct Tables {
    std::array<Key, SDL_NUM_SCANCODES> toKey{};
    std::array<SDL_Scancode, kKeyCount> toScancode{};
};

// Both tables are filled with their no-match values first, because the helper reads
// SDL_SCANCODE_UNKNOWN as "this key has no scancode yet". As this runs in constant evaluation, an
// index outside either array stops the build.
constexpr Tables MakeTables() {
    Tables t;
    for (auto& k : t.toKey) k = Key::None;
    for (auto& s : t.toScancode) s = SDL_SCANCODE_UNKNOWN;
    // RETURN is listed before RETURN2, so both give Enter while Enter gives RETURN; swapping those
    // rows would change the reverse result.
    auto add = [&t](SDL_Scancode sc, Key key) {
        t.toKey[sc] = key;
        // The first scancode listed for a key is the one it converts back to.
        if (t.toScancode[static_cast<size_t>(key)] == SDL_SCANCODE_UNKNOWN) {
            t.toScancode[static_cast<size_t>(key)] = sc;
        }
    };
    // The same offset picks the same letter on both sides: i = 2 pairs SDL_SCANCODE_C with Key::C.
    for (int i = 0; i < 26; ++i) {
        add(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), static_cast<Key>(static_cast<int>(Key::A) + i));
    }
    // SDL orders digits 1..9 then 0, as they sit on the keyboard.
    for (int i = 0; i < 9; ++i) {
        add(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i),
            static_cast<Key>(static_cast<int>(Key::Digit1) + i));
    }
    // Zero follows 9 in SDL but does not follow Digit9 in Key, so it cannot join the loop.
    add(SDL_SCANCODE_0, Key::Digit0);
    for (const Pair& p : kPairs) add(p.scancode, p.key);
    return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

Key KeyFromScancode(SDL_Scancode scancode) {
    // A negative scancode turns into a huge size_t, so the single upper-bound check rejects it
    // too.
    const auto index = static_cast<size_t>(scancode);
    return index < kTables.toKey.size() ? kTables.toKey[index] : Key::None;
}

// Key::None appears in no pair, so its slot keeps the unknown scancode.
SDL_Scancode ScancodeFromKey(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < kTables.toScancode.size() ? kTables.toScancode[index] : SDL_SCANCODE_UNKNOWN;
}

}  // namespace engine
