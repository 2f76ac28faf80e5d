#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

// Keeps a track object's looping effects (flames, bubbles) running only while the
// object is in the camera's view or near it: riders race on rounds nobody watches,
// and smoke simulated there is work for no one.
class ViewGate : public engine::Component {
public:
    std::vector<engine::ParticleSystem*> effects;

    void OnEnable() override;
    void Update() override;

private:
    bool isOpen_ = false;
    bool isKnown_ = false;
};

}  // namespace game
