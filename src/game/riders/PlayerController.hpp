#pragma once

#include <array>

#include "engine/core/Published.hpp"
#include "game/profile/CharacterProperties.hpp"
#include "game/profile/UpgradeConfig.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

// The player's rider: stats from the worn equipment and the upgrade levels, a skin
// from the worn pieces, controls from the on-screen buttons, keys and gamepads.
class PlayerController : public BikeControllerAbstract, public engine::Published<PlayerController> {
public:
    UpgradeConfig upgradeConfig;
    CharacterProperties property;
    std::array<bool, 2> triggers{};
    // Fire controls held on a keyboard or pad this frame (the Z and X keys by default).
    std::array<bool, 2> fireHeld{};

    void Awake() override;
    void Update() override;

    void SetUp(engine::Vector3 initPos, const std::string& targetTag) override;
    void Ready() override;
    void Dead() override;
    void Trigger(int slot) { triggers[static_cast<size_t>(slot)] = true; }
    void ReleaseTrigger(int slot) { triggers[static_cast<size_t>(slot)] = false; }

protected:
    void PrepareSkin() override;
    void OnThrottling() override;
    void OnRefilling() override;
    void OnGrounded() override;
    void OnJump() override;
    void OnTakingDamage() override;
};

}  // namespace game
