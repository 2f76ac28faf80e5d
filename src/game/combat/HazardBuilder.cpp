/*
 * Turns a level entry into the pieces of a track object. Root makes the object under the round,
 * Look and Effect hang drawings and particles on a parent, and ReadTargets and Arm supply the
 * sides and numbers a trap works with. Nothing is kept between calls: everything comes from the
 * site and the arguments.
 */
#include "game/combat/HazardBuilder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/combat/Obstance.hpp"

namespace game {

std::vector<std::string> HazardBuilder::ReadTargets(const engine::JsonReader& entry) {
    static constexpr std::string_view kSides[] = {"Player", "Enemy"};
    if (!entry.Has("targets")) return {"Player", "Enemy"};
    const engine::JsonReader list = entry.ReqArray("targets", 1, 2);
    std::vector<std::string> sides;
    for (size_t i = 0; i < list.Size(); ++i) {
        const engine::JsonReader side = list.Index(i);
        // The accepted names and the lookup below share kSides, so an index always fits the table
        // it is used on.
        const int index = side.GetEnumIndex(engine::JsonReader::Names(kSides));
        const std::string name(kSides[static_cast<size_t>(index)]);
        // Compared with the earlier sides only, before this one is added, or it would clash with
        // itself. A list of Player, Player fails at its second entry.
        for (const std::string& s : sides) side.Check(s != name, "a side is named twice");
        sides.push_back(name);
    }
    return sides;
}

engine::GameObject* HazardBuilder::Root(const LevelObjectRegistry::Site& site,
                                        const LevelData::Object& object, const char* name, const char* tag,
                                        int layer) {
    engine::GameObject* go = site.scene.CreateObject(name, site.round);
    // Local to the round, so an entry's coordinates count from the round's origin and not the
    // world's.
    go->transform().SetLocalPosition({object.position.x, object.position.y, 0.0f});
    go->tag = tag;
    go->layer = layer;
    return go;
}

engine::SpriteRenderer* HazardBuilder::Look(const LevelObjectRegistry::Site& site, engine::GameObject* parent,
                                            const char* name, const std::string& sprite, engine::Vector2 at,
                                            int sorting, engine::Vector2 scale) {
    engine::GameObject* go = site.scene.CreateObject(name, parent);
    go->transform().SetLocalPosition({at.x, at.y, 0.0f});
    go->transform().SetLocalScale(scale);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = site.art.Find(sprite);
    sr->sortingOrder = sorting;
    return sr;
}

engine::ParticleSystem* HazardBuilder::Effect(const LevelObjectRegistry::Site& site,
                                              engine::GameObject* parent, const char* preset,
                                              engine::Vector2 at) {
    engine::GameObject* go = site.scene.CreateObject(preset, parent);
    // The offset is measured from the parent, and the child is named after its preset.
    go->transform().SetLocalPosition({at.x, at.y, 0.0f});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    site.content.effects.Apply(*ps, preset);
    return ps;
}

const engine::AudioClip* HazardBuilder::Clip(const LevelObjectRegistry::Site& site, const char* name) {
    // Null without a sound bank; HazardFx::PlayAt takes a null clip as silence, so callers can
    // pass the result straight on.
    return site.content.sounds != nullptr ? site.content.sounds->Get(name) : nullptr;
}

void HazardBuilder::Arm(const LevelObjectRegistry::Site& site, Obstance& trap, const TrapTemplate& kind,
                        const std::vector<std::string>& targets) {
    // Damage and reload differ by kind, while the level gain and the bot rules are the same for
    // every trap. The burn share is not set here, since it belongs to FireTrap and this method
    // sees only an Obstance.
    const HazardTuning& rules = site.content.hazards;
    trap.damage = kind.damage;
    trap.reloadTime = kind.reloadTime;
    trap.damagePerLevel = rules.damagePerLevel;
    trap.botDamageDivisor = rules.botDamageDivisor;
    trap.botDamageFloor = rules.botDamageFloor;
    trap.target = targets;
}

}  // namespace game
