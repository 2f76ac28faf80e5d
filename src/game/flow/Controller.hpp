#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/combat/BlockType.hpp"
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
    // Set by the launcher: a screen to open once the game is up (PanelOpener's names).
    std::string startPanel;
    bool isHome = false;
    int homeCount = 0;
    // The colours of the colour-coded level objects, by BlockType.
    std::array<engine::Color, kBlockTypeCount> blockColors{
        DefaultColor(BlockType::Blue), DefaultColor(BlockType::Green), DefaultColor(BlockType::Yellow),
        DefaultColor(BlockType::Red)};

    void Awake() override;

    void PlayChallenge(int level);
    void PrepareLevel(bool challenge, int level);
    void SetUp() { SetUpHome(); }
    void SetUpHome();
    engine::Color GetColor(BlockType type) const { return blockColors[static_cast<size_t>(type)]; }
    // The shipped colour of a block type, for objects shown where no Controller runs.
    static constexpr engine::Color DefaultColor(BlockType type) {
        switch (type) {
        case BlockType::Blue:
            return {0.23f, 0.55f, 1.0f};
        case BlockType::Green:
            return {0.3f, 0.85f, 0.39f};
        case BlockType::Yellow:
            return {1.0f, 0.82f, 0.23f};
        case BlockType::Red:
            return {1.0f, 0.3f, 0.3f};
        }
        return {1.0f, 1.0f, 1.0f};
    }
    const Equipment* GetEquipment(EquipmentType type, int id) const;
    const Equipment* GetEquipment(int type, int id) const {
        return GetEquipment(static_cast<EquipmentType>(type), id);
    }

private:
    engine::Sequence DelaySetUp();
};

}  // namespace game
