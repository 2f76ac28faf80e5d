/*
 * Reads the effect list and the two firework lists from JSON and rejects entries that do not fit
 * the other content. The field tables cover what one field shows by itself, such as its presence
 * or the length of a list. Parse reads through them first, then walks the same JSON again for
 * rules that span entries or files, so a failure is reported at the entry that caused it.
 * ParseText and LoadFile both end in Parse, so text and files meet the same checks.
 */
#include "game/combat/EffectCatalogue.hpp"

#include "engine/content/JsonLoad.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "game/app/EffectPresets.hpp"

namespace game {

namespace {

// An empty name passes here, because whether a kind needs particles is decided by the rules in
// EffectTemplate::Fields. Any other name must be a key of the presets.
void CheckParticles(const engine::JsonReader& entry, const std::string& name, const EffectPresets& presets) {
    if (name.empty()) return;
    if (presets.presets.find(name) == presets.presets.end()) {
        entry.FailAt("particles", "no particle effect \"" + name + "\" in effects.json");
    }
}

}  // namespace

// The table is a function-local static, built on the first call and shared from then on; the
// Firework constructor takes its defaults from it too.
const engine::FieldTable<EffectCatalogue::Firework>& EffectCatalogue::Firework::Fields() {
    using F = engine::FieldTable<Firework>;
    static const F table(
        "Firework", "A firework: a particle effect at a place.",
        {
            F::Notes("doc"),
            F::Text("particles", &Firework::particles, "", "Particle effect of effects.json").Required(),
            F::Point("position", &Firework::position, {}, "units",
                     "Where it goes off: in the world for the race start, from the camera "
                     "for the rewards")
                .Required(),
        });
    return table;
}

const engine::FieldTable<EffectCatalogue>& EffectCatalogue::Fields() {
    using F = engine::FieldTable<EffectCatalogue>;
    // The template list must hold exactly kEffectCount entries, while the two firework lists may
    // be left out.
    static const F table(
        "EffectCatalogue", "The effect manager's templates and the fireworks.",
        {
            F::Notes("doc"),
            F::List("templates", &EffectCatalogue::templates, EffectTemplate::Fields(),
                    {kEffectCount, kEffectCount},
                    "One per effect number, 0 to 10, in order: 4 and 10 are the floating labels (combo), "
                    "every other number but 2 is played at a point")
                .Required(),
            F::List("fireworks", &EffectCatalogue::fireworks, Firework::Fields(), {},
                    "Race start: where each goes off in the world"),
            F::List("fireworks2", &EffectCatalogue::fireworks2, Firework::Fields(), {},
                    "Rewards: where each goes off, from the camera's centre"),
        });
    return table;
}

EffectCatalogue EffectCatalogue::Parse(const engine::JsonReader& root, const EffectPresets& presets,
                                       const engine::SpriteLibrary* art) {
    // This has to come first: the loop below pairs each JSON entry with the parsed template at the
    // same position, so both lists must have the same order and length.
    EffectCatalogue out = Fields().Read(root);
    // What a table cannot know alone: an entry's place, and the names of the other files.
    const std::vector<engine::JsonReader> entries = root.ReqArray("templates").Elements();
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::JsonReader& entry = entries[i];
        const EffectTemplate& t = out.templates[i];
        // The manager picks a pool by place, not by "index", so an entry with index 5 at place 4
        // would answer to the wrong number.
        entry.Check(t.index == static_cast<int>(i), "\"index\" " + std::to_string(t.index) +
                                                        " stands at place " + std::to_string(i) +
                                                        ": the list is in effect-number order");
        CheckParticles(entry, t.particles, presets);
        // Without a sprite library no sprite can be confirmed, so a null `art` fails every entry
        // that names one.
        if (!t.sprite.empty() && (art == nullptr || art->Find(t.sprite) == nullptr)) {
            entry.FailAt("sprite", "no sprite \"" + t.sprite + "\" in art.json");
        }
        // The two label numbers are activated with a parent and a text or damage amount instead of
        // a point, hence the separate rule for their kind.
        const bool isLabel = t.index == kFloatingText || t.index == kFloatingNumber;
        if (isLabel) {
            entry.Check(t.kind == EffectKind::Combo, "effect " + std::to_string(t.index) +
                                                         " is a floating label: its kind must be \"combo\"");
        } else if (t.index != kNotAskedFor) {
            entry.Check(t.PlaysAtAPoint(),
                        "effect " + std::to_string(t.index) +
                            " is played at a point: its kind cannot be \"coin\" or \"combo\"");
        }
    }
    // Both lists are optional, so a missing key is skipped before ReqArray would demand it.
    for (const char* key : {"fireworks", "fireworks2"}) {
        if (!root.Has(key)) continue;
        for (const engine::JsonReader& entry : root.ReqArray(key).Elements()) {
            CheckParticles(entry, entry.Req<std::string>("particles"), presets);
        }
    }
    return out;
}

engine::Result<EffectCatalogue> EffectCatalogue::ParseText(std::string_view json, const std::string& fileName,
                                                           const EffectPresets& presets,
                                                           const engine::SpriteLibrary* art) {
    // The loader hands over only the JSON root, so the lambda carries the presets and art along to
    // Parse.
    return engine::ParseJson<EffectCatalogue>(
        json, fileName, [&](const engine::JsonReader& root) { return Parse(root, presets, art); });
}

engine::Result<EffectCatalogue> EffectCatalogue::LoadFile(const std::filesystem::path& path,
                                                          const EffectPresets& presets,
                                                          const engine::SpriteLibrary* art) {
    return engine::LoadJsonFile<EffectCatalogue>(
        path, [&](const engine::JsonReader& root) { return Parse(root, presets, art); });
}

}  // namespace game
