#pragma once

#include <string>
#include <string_view>

#include "engine/content/FieldTable.hpp"

namespace game {

// Which class an effect template carries (see the classes of the same names).
enum class EffectKind { Explode, Fire, Smoke, Blood, Coin, CoinExplode, Combo };

// One effect number of the effect manager, from content/effectpool.json: what the
// template is made of. Its particles and sprites come from effects.json and art.json.
// Defaults live in Fields() only.
struct EffectTemplate {
    int index{};
    std::string name;
    EffectKind kind{};
    // The particle effect of effects.json played as the kind's main system; its child
    // effects are the debris. The sparks of a fire flash.
    std::string particles;
    std::string sprite;  // fire: the flash, from art.json
    float flashTime{};
    float lifetime{};
    float rise{};
    float textSize{};
    float outline{};
    int sortingOrder{};

    static constexpr std::string_view kKindNames[] = {"explode", "fire",        "smoke", "blood",
                                                      "coin",    "coinExplode", "combo"};

    EffectTemplate() { Fields().SetDefaults(*this); }
    // The names it refers to are checked by the catalogue, which knows the other files.
    static const engine::FieldTable<EffectTemplate>& Fields();

    // Whether the kind plays on Active(pos), as every effect asked for at a point must.
    bool PlaysAtAPoint() const { return kind != EffectKind::Coin && kind != EffectKind::Combo; }
    bool NeedsParticles() const {
        return kind == EffectKind::Explode || kind == EffectKind::Smoke || kind == EffectKind::Blood ||
               kind == EffectKind::CoinExplode;
    }
};

}  // namespace game
