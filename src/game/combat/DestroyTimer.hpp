#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Ends its object two seconds of real time (unslowed by bullet time or pauses of the
// clock) after it starts. Pieces a level reuses race after race are switched off
// instead of destroyed (`deactivateOnly`), and count again each time they come back.
class DestroyTimer : public engine::Component {
public:
    float lifetime = 2.0f;  // seconds
    bool deactivateOnly = false;

    void OnEnable() override;
    void Update() override;

private:
    double startedAt_ = 0.0;
};

}  // namespace game
