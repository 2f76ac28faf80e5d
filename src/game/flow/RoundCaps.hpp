#pragma once

#include <map>
#include <string>

namespace game {

// The remotely configured per-level round caps, "1-2,2-3,7-1": level 1 plays two
// rounds, level 2 three, level 7 one.
struct RoundCaps {
    std::map<int, int> caps;
    std::string error;  // why parsing stopped early, empty when every item was read

    // Parses items in order; the first bad item (not a number, no "-", a level
    // listed twice) ends parsing and the pairs read before it are kept.
    static RoundCaps Parse(const std::string& text);
    // The cap of a level, or -1 for "play every round". A count below 1 cannot be
    // played and counts as no entry.
    int CapFor(int level) const;
};

}  // namespace game
