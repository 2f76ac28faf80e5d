#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"

namespace game {

// Keeps an effect standing upright at a fixed height over what it rides on, however
// that turns: fire and bubbles rise from a rider ducking, and flames still lick upwards
// from a wreck lying on its back.
class KeepUpright : public engine::Component {
public:
    engine::Transform* anchor = nullptr;  // what it rides on
    engine::Vector2 offset;               // from the anchor, in world axes

    void Update() override;
};

}  // namespace game
