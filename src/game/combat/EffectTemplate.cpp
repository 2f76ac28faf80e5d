/*
 * Defines how one effect entry is read: each field's key, default, range and help text, followed
 * by rules that look at several fields together. The EffectTemplate constructor fills its defaults
 * from this same table, so a default changed here also reaches templates made in code.
 */
#include "game/combat/EffectTemplate.hpp"

namespace game {

const engine::FieldTable<EffectTemplate>& EffectTemplate::Fields() {
    using F = engine::FieldTable<EffectTemplate>;
    using T = EffectTemplate;
    // kKindNames carries no enum values, so its names must stay in the order of EffectKind; a new
    // kind has to be added at the same place in both. The rules at the end judge a whole entry by
    // its kind: "smoke" with empty particles fails, "fire" passes without particles but not
    // without a sprite, and "combo" passes with neither.
    static const F table(
        "EffectTemplate", "One effect number: the class it carries and what it is made of.",
        {
            F::Notes("doc"),
            F::Number("index", &T::index, 0, {0, 1000}, "",
                      "The effect number; equal to its place in the list")
                .Required(),
            F::Text("name", &T::name, "", "Name of its scene objects").Required(),
            F::Choice("kind", &T::kind, EffectKind::Smoke, kKindNames,
                      "explode: a blast that shakes the camera when close; smoke: seen only; blood: a hit "
                      "splash; coinExplode: a coin shower of 2 s; fire: a flash of fire; combo: a floating "
                      "label; coin: a coin amount with no play of its own")
                .Required(),
            F::Text("particles", &T::particles, "",
                    "Particle effect of effects.json; its children are the debris. Required by explode, "
                    "smoke, blood and coinExplode; the sparks of a fire flash"),
            F::Text("sprite", &T::sprite, "", "fire: the flash, a sprite of art.json"),
            F::Number("flashTime", &T::flashTime, 0.12f, {0.02f, 1.0f}, "s",
                      "fire: how long the flash burns"),
            F::Number("lifetime", &T::lifetime, 0.9f, {0.1f, 5.0f}, "s", "combo: how long the label shows"),
            F::Number("rise", &T::rise, 0.5f, {0.0f, 3.0f}, "units", "combo: how far the label drifts up"),
            F::Number("textSize", &T::textSize, 0.42f, {0.1f, 2.0f}, "units",
                      "combo: size of the label's text"),
            F::Number("outline", &T::outline, 0.05f, {0.0f, 0.3f}, "units",
                      "combo: dark ring around the text"),
            F::Number("sortingOrder", &T::sortingOrder, 45, {-1000, 1000}, "",
                      "combo, fire: paint order of the label or the flash"),
        },
        {
            {"an effect needs a name", [](const T& t) { return !t.name.empty(); }},
            {"explode, smoke, blood and coinExplode need \"particles\"",
             [](const T& t) { return !t.NeedsParticles() || !t.particles.empty(); }},
            {"a fire flash needs a \"sprite\"",
             [](const T& t) { return t.kind != EffectKind::Fire || !t.sprite.empty(); }},
        });
    return table;
}

}  // namespace game
