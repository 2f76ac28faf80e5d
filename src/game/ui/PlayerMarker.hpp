#pragma once

#include "engine/core/Component.hpp"

namespace game {

// One rider's marker on the HUD's progress bar.
class PlayerMarker : public engine::Component {
public:
    void Active() { gameObject()->SetActive(true); }
    void Deactive() { gameObject()->SetActive(false); }
    bool IsActive() const { return gameObject()->activeSelf(); }
};

}  // namespace game
