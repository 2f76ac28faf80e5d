#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class HingeJoint2D;
}

namespace game {

// Bites into the track: when ground enters one of its object's triggers, the first hinge
// on its object is fastened to what was touched (the world, for ground without a body
// of its own), once, until ResetHook. Failing to fasten is not an error: it stays loose.
class Hook : public engine::Component {
public:
    std::vector<engine::HingeJoint2D*> joints;
    bool check = false;  // fastened

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // Loose again, its hinge off.
    void ResetHook();

private:
    void FindJoints();
};

}  // namespace game
