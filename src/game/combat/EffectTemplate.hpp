#pragma once

#include <string>
#include <string_view>

#include "engine/content/JsonReader.hpp"

namespace game {

// Which class an effect template carries (see the classes of the same names).
enum class EffectKind { Explode, Fire, Smoke, Blood, Coin, CoinExplode, Combo };

// One effect number of the effect manager, from content/effectpool.json: what the
// template is made of. Its particles and sprites come from effects.json and art.json.
struct EffectTemplate {
    int index = 0;
    std::string name;
    EffectKind kind = EffectKind::Smoke;
    // The particle effect of effects.json played as the kind's main system; its child
    // effects are the debris. Required by explode, smoke, blood and coinExplode; the
    // sparks of a fire flash.
    std::string particles;
    std::string sprite;  // fire: the flash, from art.json
    float flashTime = 0.12f;
    float lifetime = 0.9f;   // combo
    float rise = 0.5f;       // combo
    float textSize = 0.42f;  // combo
    float outline = 0.05f;   // combo
    int sortingOrder = 45;   // combo label, fire flash

    static constexpr std::string_view kKindNames[] = {"explode", "fire",        "smoke", "blood",
                                                      "coin",    "coinExplode", "combo"};

    // Reads one entry; the names it refers to are checked by the catalogue.
    static EffectTemplate Read(const engine::JsonReader& entry);
    // Whether the kind plays on Active(pos), as every effect asked for at a point must.
    bool PlaysAtAPoint() const { return kind != EffectKind::Coin && kind != EffectKind::Combo; }
    bool NeedsParticles() const {
        return kind == EffectKind::Explode || kind == EffectKind::Smoke || kind == EffectKind::Blood ||
               kind == EffectKind::CoinExplode;
    }
};

}  // namespace game
