/*
 * Turns the player's upgrades and worn equipment into a rider's stats and reports what happens to
 * that rider. SetUp() fills in the stats before the shared set-up of BikeControllerAbstract runs;
 * Update() then fires whichever weapons are held, and the hooks pass changes on to the stats
 * display, the camera and, at death, the race.
 */
#include "game/riders/PlayerController.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/riders/RaceHost.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/ui/GameUI.hpp"

namespace game {

void PlayerController::Awake() {
    Publish();
    // Points at the member itself, so a config assigned to upgradeConfig later is seen through it.
    property.upgradeConfig = &upgradeConfig;
    gameObject()->SetActive(false);  // hidden until an arena sets it up
    property.Init();
}

void PlayerController::SetUp(engine::Vector3 initPos, const std::string& targetTag) {
    info = PlayerInfo("DANGLE", engine::Color::White(), "");
    currentHealth = maxHealth = static_cast<float>(property.healthTotal());
    throttleValue = 0.0f;
    maxSpeed = property.speedTotal();
    // Each speed level adds 5, up to 40: level 1 gives 230, level 4 gives 245, level 9 and above
    // 270. The boost factor below gains 0.02 a level and stops at 1.9 from level 16.
    accelerationVel = 230.0f + static_cast<float>(std::min(5 * property.levelOfSpeed - 5, 40));
    maxThrottleRatio = 1.6f + std::min(0.02f * static_cast<float>(property.levelOfSpeed - 1), 0.3f);
    baseDamage = static_cast<float>(property.damageTotal());
    boosterShieldTime = 5.0f;
    boosterGasAmount = maxThrottleValue * 20.0f / 100.0f;
    isUsingPrimaryWeapon = isUsingSecondaryWeapon = false;
    ReleaseTrigger(0);
    ReleaseTrigger(1);
    BikeControllerAbstract::SetUp(initPos, targetTag);
    GameUI::Instance->UpdatePlayerStats();
    haveTrail = true;
}

void PlayerController::PrepareSkin() {
    auto idOf = [&](EquipmentType t) {
        const Equipment* e = property.currentEquipments[static_cast<size_t>(t)];
        // An empty slot yields -1 in place of an equipment id.
        return e != nullptr ? e->id : -1;
    };
    ApplySkin(idOf(EquipmentType::Armor), idOf(EquipmentType::Helmet), idOf(EquipmentType::Gloves),
              idOf(EquipmentType::Bike));
}

void PlayerController::Update() {
    if (!isActive || isDead) return;
    if (triggers[0] || fireHeld[0]) UsePrimaryWeapon();
    if (triggers[1] || fireHeld[1]) UseSecondaryWeapon();
}

void PlayerController::Ready() { BikeControllerAbstract::Ready(); }

void PlayerController::OnThrottling() { GameUI::Instance->UpdatePlayerStats(); }
void PlayerController::OnRefilling() { GameUI::Instance->UpdatePlayerStats(); }
void PlayerController::OnTakingDamage() { GameUI::Instance->UpdatePlayerStats(); }

void PlayerController::OnJump() {
    if (engine::SettingsStore::Instance->GetInt("ZoomJump", 1) == 1) CameraFlow::Instance->ZoomOut();
}

void PlayerController::OnGrounded() { CameraFlow::Instance->ResetZoom(); }

void PlayerController::Dead() {
    if (isDead) return;
    BikeControllerAbstract::Dead();
    if (RaceHost* race = RaceHost::Instance) race->OnPlayerDead(*this);
}

}  // namespace game
