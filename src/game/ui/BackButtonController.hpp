#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

// The back-key stack of the panels; for now only the gate other code switches.
class BackButtonController : public engine::Component, public engine::Published<BackButtonController> {
public:
    bool canBack = true;

    void Awake() override { Publish(); }
};

}  // namespace game
