#pragma once

#include <string>

namespace engine {

// Finds font files through fontconfig; no font ships with the game.
class FontLocator {
public:
    struct Match {
        std::string path;   // absolute file path when found
        std::string error;  // why not, otherwise
        bool found() const { return error.empty() && !path.empty(); }
    };

    // `pattern` is a fontconfig name such as "DejaVu Sans:bold". fontconfig always offers
    // some font, so the match counts only if its family is `family` (and, for a bold
    // pattern, its weight is bold).
    static Match Find(const std::string& pattern, const std::string& family);
    static Match Regular() { return Find("DejaVu Sans", "DejaVu Sans"); }
    static Match Bold() { return Find("DejaVu Sans:bold", "DejaVu Sans"); }
};

}  // namespace engine
