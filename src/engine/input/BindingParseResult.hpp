#pragma once

#include <string>
#include <vector>

#include "engine/input/InputBinding.hpp"

namespace engine {

// A parsed binding list, or why it was refused. A refused list changes nothing.
struct BindingParseResult {
    std::vector<InputBinding> bindings;
    std::string error;

    bool ok() const { return error.empty(); }
};

}  // namespace engine
