#pragma once

#include <string_view>

namespace engine {

// One row of the game's default binding table: {"Throttle", "Key:Right,Key:D,Pad:X"}.
struct ActionBindingDefault {
    std::string_view action;
    std::string_view bindings;
};

}  // namespace engine
