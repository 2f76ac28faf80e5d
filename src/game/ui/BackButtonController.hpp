#pragma once

#include "engine/core/Component.hpp"

namespace game {

// The back-key stack of the panels; for now only the gate other code switches.
class BackButtonController : public engine::Component {
public:
    static BackButtonController* Instance;

    bool canBack = true;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
};

}  // namespace game
