#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace game {

class LevelObjectRegistry;

// Turns its object steadily: windmill sails, the city's cogs.
class RotateMyself : public engine::Component {
public:
    // A turning decoration as a level file places it.
    struct Def {
        float speed = 40.0f;  // degrees per second, counter-clockwise
        float scale = 1.0f;
    };
    static void Register(LevelObjectRegistry& registry);

    engine::Transform* trans = nullptr;
    engine::Vector3 speed;  // degrees per second about each axis (only z turns a flat picture)

    void Start() override;
    void Update() override;
};

}  // namespace game
