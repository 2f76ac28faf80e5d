#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/ActionId.hpp"

namespace engine {
class Input;
}

namespace game {

class BotController;

// Developer keys (--debug-keys), for trying the race's hits and statuses by hand before
// the weapons and traps that deal them are on the track. Every hit goes through the
// rider's own damage (OnDamaged), so a shield stops it and a death is a real one.
//   N  the player's nitro
//   K  hits the nearest bot for all the health it has left; J does the same to the player
//   H  a head shot of 10 on the nearest bot
//   B  sets the player on fire, V poisons it, M mires it in mud, I freezes it
//   U  the shield booster, G knocks the player back
class DebugKeys : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    BotController* NearestBot() const;

    engine::Input* input_ = nullptr;
    engine::ActionId nitro_, killBot_, killPlayer_, headShotBot_, burn_, poison_, mud_, freeze_, shield_,
        knockBack_;
};

}  // namespace game
