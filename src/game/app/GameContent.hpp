#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "game/app/EffectPresets.hpp"
#include "game/flow/Config.hpp"
#include "game/flow/LevelLoader.hpp"
#include "game/profile/Equipment.hpp"
#include "game/profile/UpgradeConfig.hpp"

namespace game {

// Everything the game reads from content/ at start-up, validated.
struct GameContent {
    struct RiderTuning {
        float jumpPower = 20.0f;
        float maxBreakingSpeed = 4.0f;
        float maxThrottleValue = 1.0f;
        float throttleConsumeValue = 0.2f;
        float throttleRefillDelayTime = 1.5f;
        float shieldDuration = 5.0f;
        float boosterGasAmount = 0.5f;
        float boosterShieldTime = 10.0f;
        float bikeMass = 12.0f;
        float wheelMass = 1.0f;
        float figureMass = 2.4f;
        float wheelFriction = 0.9f;
    };
    struct Chapter {
        std::string name;
        engine::Color skyTop, skyBottom, groundFill, groundTop, groundOutline, groundDetail, fog;
    };
    struct SkinSet {
        engine::Sprite head, body, arm, hand, leg, foot, bike;
        std::string name;
    };

    std::string contentDir;
    float gravity = 111.1f;
    RiderTuning rider;
    engine::Vector2 cameraOffset{1.0f, 2.5f};
    float cameraSize = 4.2f;
    LevelCatalogueData levels;
    Config difficulty;
    UpgradeConfig upgrades;
    std::vector<EquipmentDataGroup> equipment;  // one group per slot
    std::vector<SetDataGroup> sets;
    std::vector<SkinSet> skins;
    std::vector<Chapter> chapters;
    // Shared art (wheels, scenery, backdrops, badges) by name.
    std::unique_ptr<engine::SpriteLibrary> art = std::make_unique<engine::SpriteLibrary>();
    // Every clip, synthesised from content/sounds.json.
    std::unique_ptr<engine::SoundBank> sounds = std::make_unique<engine::SoundBank>();
    EffectPresets effects;
};

}  // namespace game
