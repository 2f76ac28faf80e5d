#pragma once

#include <string>

namespace game {

class LevelObjectRegistry;

// Drawn decorations a level places along its rounds (rocks, bushes, trees, signs...):
// they stand behind the riders and touch nothing. Each type has drawings
// "scenery_<type>_<variant>" in the shared art.
class Scenery {
public:
    struct Def {
        float rotation = 0.0f;  // degrees, counter-clockwise
        float scale = 1.0f;
        std::string variant;  // which drawing of the type; empty for the first
    };

    static void Register(LevelObjectRegistry& registry);
};

}  // namespace game
