#pragma once

#include <SDL_scancode.h>

#include "engine/input/Key.hpp"

namespace engine {

// Scancodes name physical positions, which is what bindings mean (see Key). Kept apart
// from Key.hpp so code that only names keys never includes SDL.
Key KeyFromScancode(SDL_Scancode scancode);  // Key::None for keys we do not track
SDL_Scancode ScancodeFromKey(Key key);       // SDL_SCANCODE_UNKNOWN for Key::None

}  // namespace engine
