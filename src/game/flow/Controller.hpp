#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/profile/EquipmentType.hpp"

namespace engine {
class Sprite;
}

namespace game {

struct Equipment;
struct EquipmentDataGroup;
struct SetDataGroup;

// The app-level flow of the main scene: what starts after launch, the home screen,
// and the shared catalogue data.
class Controller : public engine::Component, public engine::Published<Controller> {
public:
    bool isPlayEventThemeMusic = true;
    // The equipment catalogue: one group per slot, then the special sets.
    const std::vector<EquipmentDataGroup>* data = nullptr;
    const std::vector<SetDataGroup>* setData = nullptr;
    // Every weapon kind's picture, by `Weapon` value: pickups and the HUD's slots show them.
    std::vector<const engine::Sprite*> weaponPreviews;
    // Set by the launcher: play this level straight away instead of the usual start.
    int startLevel = -2;
    bool isHome = false;
    int homeCount = 0;

    void Awake() override;

    void PlayChallenge(int level);
    void PrepareLevel(bool challenge, int level);
    void SetUp() { SetUpHome(); }
    void SetUpHome();
    const Equipment* GetEquipment(EquipmentType type, int id) const;
    const Equipment* GetEquipment(int type, int id) const {
        return GetEquipment(static_cast<EquipmentType>(type), id);
    }

private:
    engine::Sequence DelaySetUp();
};

}  // namespace game
