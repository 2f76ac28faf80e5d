#pragma once

#include <string>

namespace engine {

// Why a content file was rejected. Loaders report the first problem they meet
// and drop everything read from that file, so one record is all a caller gets.
struct ContentError {
    std::string file;      // as the loader was given it, e.g. "content/levels/level03.json"
    std::string jsonPath;  // "rounds[2].goal"; empty for the whole file
    std::string reason;    // "expected a number, found a string"

    // "content/levels/level03.json: rounds[2].goal: expected a number, found a string".
    // Empty parts are left out so file-level errors read naturally.
    [[nodiscard]] std::string ToString() const;

    friend bool operator==(const ContentError&, const ContentError&) = default;
};

}  // namespace engine
