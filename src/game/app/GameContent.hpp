#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "game/app/EffectPresets.hpp"
#include "game/app/GameTuning.hpp"
#include "game/app/SkinSet.hpp"
#include "game/combat/EffectCatalogue.hpp"
#include "game/combat/HazardTuning.hpp"
#include "game/combat/ProjectileTuning.hpp"
#include "game/combat/WeaponTable.hpp"
#include "game/flow/LevelLoader.hpp"
#include "game/profile/Equipment.hpp"
#include "game/profile/UpgradeConfig.hpp"
#include "game/riders/Config.hpp"

namespace game {

// Everything the game reads from content/ at start-up, validated.
struct GameContent {
    using RiderTuning = game::RiderTuning;
    using SkinSet = game::SkinSet;
    struct Chapter {
        std::string name;
        engine::Color skyTop, skyBottom, groundFill, groundTop, groundOutline, groundDetail, fog;
    };

    std::string contentDir;
    GameTuning tuning;             // content/tuning.json
    ProjectileTuning projectiles;  // content/projectiles.json
    LevelCatalogueData levels;
    Config difficulty;
    UpgradeConfig upgrades;
    std::vector<EquipmentDataGroup> equipment;  // one group per slot
    std::vector<SetDataGroup> sets;
    std::vector<SkinSet> skins;
    std::vector<Chapter> chapters;
    WeaponTable weapons;  // content/weapons.json
    // Shared art (wheels, scenery, backdrops, badges) by name.
    std::unique_ptr<engine::SpriteLibrary> art = std::make_unique<engine::SpriteLibrary>();
    // Every clip, synthesised from content/sounds.json.
    std::unique_ptr<engine::SoundBank> sounds = std::make_unique<engine::SoundBank>();
    EffectPresets effects;
    HazardTuning hazards;
    // The effect manager's templates and fireworks (content/effectpool.json).
    EffectCatalogue effectPool;
};

}  // namespace game
