#pragma once

#include <string>

namespace engine {

// Outcome of a render-side operation that can fail at run time (screenshots, opening a
// window, finding the font); the message is meant for the log.
struct RenderStatus {
    bool ok = true;
    std::string message;

    static RenderStatus Ok() { return {}; }
    static RenderStatus Error(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace engine
