#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace game {

// A part that spins on its own, all the time: a blade, a rotor, a coil.
class Saw : public engine::Component {
public:
    engine::Vector3 vel{0.0f, 0.0f, 300.0f};  // degrees per second about each axis (only z turns in 2D)
    bool check = false;

    void Update() override;
    void ResetSaw() { check = false; }
};

}  // namespace game
