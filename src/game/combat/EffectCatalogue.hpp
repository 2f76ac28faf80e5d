#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FieldTable.hpp"
#include "engine/content/JsonReader.hpp"
#include "engine/content/Result.hpp"
#include "engine/core/Vector2.hpp"
#include "game/combat/EffectTemplate.hpp"

namespace engine {
class SpriteLibrary;
}

namespace game {

struct EffectPresets;

// content/effectpool.json: the effect manager's templates, one per effect number, and
// where the fireworks go off.
//
//   {"templates": [{"index": 0, "name": "GroundBlast", "kind": "explode", "particles": "GroundBlast"}, ...],
//    "fireworks": [{"particles": "FireworkGold", "position": [-9, 5.5]}, ...],
//    "fireworks2": [...]}
//
// The effect numbers are fixed by what asks for them: 0 to 10, each entry's "index" its
// place in the list. A floating label (4, 10) must be a "combo"; every other number
// asked for at a point must be a kind that plays there. Particle and sprite names must
// exist in effects.json and art.json.
struct EffectCatalogue {
    // A firework: a particle effect at a place. The race-start ones are in the world,
    // the reward ones ("fireworks2") around the camera.
    struct Firework {
        std::string particles;
        engine::Vector2 position;

        Firework() { Fields().SetDefaults(*this); }
        static const engine::FieldTable<Firework>& Fields();
    };

    static constexpr int kEffectCount = 11;
    static constexpr int kFloatingText = 4;
    static constexpr int kFloatingNumber = 10;
    static constexpr int kNotAskedFor = 2;

    std::vector<EffectTemplate> templates;
    std::vector<Firework> fireworks;
    std::vector<Firework> fireworks2;

    static const engine::FieldTable<EffectCatalogue>& Fields();
    // Reads the file through Fields(), then checks the names against the other files.
    static EffectCatalogue Parse(const engine::JsonReader& root, const EffectPresets& presets,
                                 const engine::SpriteLibrary* art);
    static engine::Result<EffectCatalogue> ParseText(std::string_view json, const std::string& fileName,
                                                     const EffectPresets& presets,
                                                     const engine::SpriteLibrary* art);
    static engine::Result<EffectCatalogue> LoadFile(const std::filesystem::path& path,
                                                    const EffectPresets& presets,
                                                    const engine::SpriteLibrary* art);
};

}  // namespace game
