#pragma once

#include "engine/core/Component.hpp"

namespace game {

class LevelObjectRegistry;

// Marks a free-standing block of track (a box painted like the ground around it).
class Block : public engine::Component {
public:
    struct Def {
        float width = 2.0f;
        float height = 1.0f;
    };
    static void Register(LevelObjectRegistry& registry);
};

}  // namespace game
