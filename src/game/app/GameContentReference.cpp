#include "game/app/GameContentReference.hpp"

#include <array>

#include "engine/audio/SoundBankDef.hpp"
#include "engine/content/ContentReference.hpp"
#include "game/app/GameTuning.hpp"
#include "game/app/SkinCatalogue.hpp"
#include "game/combat/EffectCatalogue.hpp"
#include "game/combat/HazardTuning.hpp"
#include "game/combat/ProjectileTuning.hpp"
#include "game/combat/WeaponTable.hpp"
#include "game/flow/LevelTuning.hpp"
#include "game/riders/Config.hpp"

namespace game {

std::string GameContentReference::Markdown() {
    using Document = engine::ContentReference::Document;
    const std::array documents = {
        Document{"content/tuning.json", "Gravity, the template values of every rider, and the race camera.",
                 "", &GameTuning::Fields()},
        Document{"content/hazards.json",
                 "The traps: the rules they share and each kind's damage and reload (a level file places "
                 "them; see README.md, Adding a level).",
                 "", &HazardTuning::Fields()},
        Document{
            "content/projectiles.json",
            "Every projectile kind's body, flight and blast, and the sentry turret. A kind's launch speed is "
            "its weapon's impulse divided by its mass.",
            "", &ProjectileTuning::Fields()},
        Document{"content/bots/difficulty.json",
                 "The bot difficulty table: a level's bots draw their row from it.", "", &Config::Fields()},
        Document{
            "content/levels/*.json",
            "One file per level, in the order of levels/levels.json. Its \"tuning\" object is below; the "
            "rounds, ground and objects are described in README.md (Adding a level).",
            "tuning", &LevelTuning::Fields()},
        Document{"content/skins.json",
                 "The look of every equipment set. A sprite is a list of shapes, written as in art.json (see "
                 "src/engine/render/SpriteLoader.hpp).",
                 "", &SkinCatalogue::Fields()},
        Document{"content/effectpool.json",
                 "The effect manager's templates, one per effect number, and where the fireworks go off. "
                 "Particle effects are named from effects.json (see src/engine/render/ParticlePreset.hpp), "
                 "sprites from art.json.",
                 "", &EffectCatalogue::Fields()},
        Document{
            "content/weapons.json",
            "How long weapons last, how pickups serve and every weapon kind's template values. Damage is "
            "a factor of the carrier's own damage.",
            "", &WeaponTable::Fields()},
        Document{
            "content/sounds.json",
            "Every sound effect and music theme, synthesised at start-up. Every object may carry a \"doc\" "
            "string.",
            "", &engine::SoundBankDef::Fields()},
    };
    return engine::ContentReference::Markdown(
        "Content fields",
        "Every key the game reads from these files, with its type, default, allowed range, unit and meaning. "
        "Keys not listed are refused with a suggestion of the nearest one.\n\n"
        "This file is generated from the field tables in the code (`engine::FieldTable`): do not edit it by "
        "hand. After changing a table, run `make content-doc` and commit the result; a test fails while the "
        "file is out of date.",
        documents);
}

}  // namespace game
