#include "game/combat/EffectCatalogue.hpp"

#include "engine/content/JsonLoad.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "game/app/EffectPresets.hpp"

namespace game {

namespace {

void CheckParticles(const engine::JsonReader& entry, const std::string& name, const EffectPresets& presets) {
    if (name.empty()) return;
    if (presets.presets.find(name) == presets.presets.end()) {
        entry.FailAt("particles", "no particle effect \"" + name + "\" in effects.json");
    }
}

std::vector<EffectCatalogue::Firework> ReadFireworks(const engine::JsonReader& root, std::string_view key,
                                                     const EffectPresets& presets) {
    std::vector<EffectCatalogue::Firework> out;
    const std::optional<engine::JsonReader> list = root.OptChild(key);
    if (!list) return out;
    for (const engine::JsonReader& entry : list->Elements()) {
        entry.ExpectOnlyKeys({"doc", "particles", "position"});
        EffectCatalogue::Firework f;
        f.particles = entry.Req<std::string>("particles");
        CheckParticles(entry, f.particles, presets);
        f.position = entry.ReqVec2<engine::Vector2>("position");
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace

EffectCatalogue EffectCatalogue::Parse(const engine::JsonReader& root, const EffectPresets& presets,
                                       const engine::SpriteLibrary* art) {
    root.ExpectOnlyKeys({"doc", "templates", "fireworks", "fireworks2"});
    EffectCatalogue out;
    const engine::JsonReader list = root.ReqArray("templates", kEffectCount, kEffectCount);
    const std::vector<engine::JsonReader> entries = list.Elements();
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::JsonReader& entry = entries[i];
        EffectTemplate t = EffectTemplate::Read(entry);
        entry.Check(t.index == static_cast<int>(i), "\"index\" " + std::to_string(t.index) +
                                                        " stands at place " + std::to_string(i) +
                                                        ": the list is in effect-number order");
        CheckParticles(entry, t.particles, presets);
        if (!t.sprite.empty() && (art == nullptr || art->Find(t.sprite) == nullptr)) {
            entry.FailAt("sprite", "no sprite \"" + t.sprite + "\" in art.json");
        }
        const bool isLabel = t.index == kFloatingText || t.index == kFloatingNumber;
        if (isLabel) {
            entry.Check(t.kind == EffectKind::Combo, "effect " + std::to_string(t.index) +
                                                         " is a floating label: its kind must be \"combo\"");
        } else if (t.index != kNotAskedFor) {
            entry.Check(t.PlaysAtAPoint(),
                        "effect " + std::to_string(t.index) +
                            " is played at a point: its kind cannot be \"coin\" or \"combo\"");
        }
        out.templates.push_back(std::move(t));
    }
    out.fireworks = ReadFireworks(root, "fireworks", presets);
    out.fireworks2 = ReadFireworks(root, "fireworks2", presets);
    return out;
}

engine::Result<EffectCatalogue> EffectCatalogue::ParseText(std::string_view json, const std::string& fileName,
                                                           const EffectPresets& presets,
                                                           const engine::SpriteLibrary* art) {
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
