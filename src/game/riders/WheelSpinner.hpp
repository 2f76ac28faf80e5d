#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

// Turns a drawn wheel that has no body of its own as the bike rolls.
class WheelSpinner : public engine::Component {
public:
    engine::Rigidbody2D* body = nullptr;
    float radius = 0.28f;

    void Update() override;

private:
    float angle_ = 0.0f;
};

}  // namespace game
