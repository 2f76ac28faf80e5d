/*
 * Turns the effect catalogue into objects the game can play. Make wraps one entry in a template
 * that, each time it runs, creates a root object and adds the component its kind calls for, with
 * its particles, flash sprite or label. Stock gives the manager one such template per entry, then
 * builds the fireworks at once under the manager. A particle name missing from the presets yields
 * null, and a pooled effect is still built without its particles.
 */
#include "game/combat/EffectBuilder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextRenderer.hpp"
#include "game/app/EffectPresets.hpp"
#include "game/combat/BloodEffect.hpp"
#include "game/combat/CoinEffect.hpp"
#include "game/combat/CoinExplodeEffect.hpp"
#include "game/combat/ComboEffect.hpp"
#include "game/combat/EffectCatalogue.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/ExplodeEffect.hpp"
#include "game/combat/FireEffect.hpp"
#include "game/combat/SmokeEffect.hpp"

namespace game {

using engine::GameObject;
using engine::ParticleSystem;

namespace {

// The named effect as a child of `root`; nullptr (logged) when content lacks it.
ParticleSystem* BuildParticles(engine::Scene& scene, GameObject* root, const std::string& name,
                               const EffectPresets& presets) {
    const auto it = presets.presets.find(name);
    if (it == presets.presets.end()) {
        engine::Log::Warning("no particle effect named " + name);
        return nullptr;
    }
    return it->second.Build(scene, name, &root->transform(), presets.sprites);
}

// The systems right below the main one: what the kinds call their debris.
std::vector<ParticleSystem*> DebrisOf(const ParticleSystem* ps) {
    // Only direct children are looked at: systems nested deeper are not listed, and children
    // without a particle system are passed over.
    std::vector<ParticleSystem*> debris;
    if (ps == nullptr) return debris;
    for (engine::Transform* child : ps->transform()->children()) {
        if (auto* d = child->gameObject()->GetComponent<ParticleSystem>()) debris.push_back(d);
    }
    return debris;
}

// Kind has to have ps and debris members, which is why the blood effect, given only ps, is built
// separately.
template <class Kind>
void BuildBurst(engine::Scene& scene, GameObject* root, const EffectTemplate& t,
                const EffectPresets& presets) {
    auto* effect = root->AddComponent<Kind>();
    effect->ps = BuildParticles(scene, root, t.particles, presets);
    // Read after the build, since the debris are children of the finished system; a null ps gives
    // an empty list.
    effect->debris = DebrisOf(effect->ps);
}

void BuildFire(engine::Scene& scene, GameObject* root, const EffectTemplate& t, const EffectPresets& presets,
               const engine::SpriteLibrary* art) {
    auto* fire = root->AddComponent<FireEffect>();
    fire->flashTime = t.flashTime;
    GameObject* flashObject = scene.CreateObject("Flash", root);
    fire->flash = flashObject->AddComponent<engine::SpriteRenderer>();
    // Without a sprite library the flash object is still made, with a null sprite.
    fire->flash->sprite = art != nullptr ? art->Find(t.sprite) : nullptr;
    fire->flash->sortingOrder = t.sortingOrder;
    // An entry that names no particles has no sparks, so the lookup and its missing-effect warning
    // are skipped.
    if (!t.particles.empty()) fire->sparks = BuildParticles(scene, root, t.particles, presets);
}

engine::TextRenderer* AddLabel(GameObject* root, const EffectTemplate& t) {
    auto* text = root->AddComponent<engine::TextRenderer>();
    text->sortingOrder = t.sortingOrder;
    text->style.size = t.textSize;
    text->style.bold = true;
    text->style.outlineWidth = t.outline;
    text->style.outlineColor = {0.08f, 0.06f, 0.1f, 1.0f};
    // The shadow's offset scales with the letters: a text size of 0.5 gives 0.04.
    text->style.shadowOffset = {0.0f, t.textSize * 0.08f};
    return text;
}

}  // namespace

engine::Template EffectBuilder::Make(const EffectTemplate& tmpl, const EffectPresets& presets,
                                     const engine::SpriteLibrary* art) {
    // The entry is copied into the template, so it need not outlive this call. The presets are
    // held by reference and the sprite library by pointer, so both have to live as long as the
    // template can still run.
    return [t = tmpl, &presets, art](engine::Scene& scene, engine::Transform* parent) -> GameObject* {
        GameObject* root = scene.CreateObject(t.name, parent);
        switch (t.kind) {
        case EffectKind::Explode:
            BuildBurst<ExplodeEffect>(scene, root, t, presets);
            break;
        case EffectKind::Smoke:
            BuildBurst<SmokeEffect>(scene, root, t, presets);
            break;
        case EffectKind::CoinExplode:
            BuildBurst<CoinExplodeEffect>(scene, root, t, presets);
            break;
        case EffectKind::Blood:
            root->AddComponent<BloodEffect>()->ps = BuildParticles(scene, root, t.particles, presets);
            break;
        case EffectKind::Fire:
            BuildFire(scene, root, t, presets, art);
            break;
        case EffectKind::Coin:
            root->AddComponent<CoinEffect>()->text = AddLabel(root, t);
            break;
        case EffectKind::Combo: {
            auto* combo = root->AddComponent<ComboEffect>();
            combo->text = AddLabel(root, t);
            combo->lifetime = t.lifetime;
            combo->rise = t.rise;
            // ComboEffect sets the label's size from its own textSize on each frame it shows, so
            // the size given in AddLabel would not last by itself.
            combo->textSize = t.textSize;
            break;
        }
        }
        return root;
    };
}

void EffectBuilder::Stock(EffectManager& manager, const EffectCatalogue& catalogue,
                          const EffectPresets& presets) {
    manager.prefabs.clear();
    // An entry's place in the catalogue becomes its index in prefabs, so reordering the entries
    // changes which template an index gives.
    for (const EffectTemplate& t : catalogue.templates)
        manager.prefabs.push_back(Make(t, presets, presets.sprites));

    engine::Scene& scene = manager.scene();
    // Held in a named variable so that it lasts to the end of Stock and spans both firework
    // groups.
    const engine::Scene::BuildScope scope = scene.Build();
    GameObject* fireworks = scene.CreateObject("Fireworks", manager.gameObject());
    for (const EffectCatalogue::Firework& f : catalogue.fireworks) {
        // A firework whose particles are missing is left out, so the list holds no null and can be
        // shorter than the catalogue's.
        if (ParticleSystem* ps = BuildParticles(scene, fireworks, f.particles, presets)) {
            ps->transform()->SetLocalPosition({f.position.x, f.position.y, 0.0f});
            manager.fireworks.push_back(ps);
        }
    }
    GameObject* atCamera = scene.CreateObject("Fireworks2", manager.gameObject());
    // The positions in fireworks2 are local to this object, so moving this one transform carries
    // the whole group.
    manager.firework = &atCamera->transform();
    for (const EffectCatalogue::Firework& f : catalogue.fireworks2) {
        if (ParticleSystem* ps = BuildParticles(scene, atCamera, f.particles, presets)) {
            ps->transform()->SetLocalPosition({f.position.x, f.position.y, 0.0f});
            manager.fireworks2.push_back(ps);
        }
    }
}

}  // namespace game
