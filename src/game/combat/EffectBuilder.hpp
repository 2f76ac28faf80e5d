#pragma once

#include "engine/core/Scene.hpp"

namespace engine {
class SpriteLibrary;
}

namespace game {

struct EffectCatalogue;
struct EffectPresets;
struct EffectTemplate;
class EffectManager;

// Turns content/effectpool.json into the effect manager's templates and fireworks.
class EffectBuilder {
public:
    // A template building one effect of `tmpl`: the kind's component on the root, its
    // particles, sprites and text below. `presets` and `art` must outlive the scene.
    // A gun's own muzzle flash is one of these too, built from the fire-flash template
    // under the gun's muzzle and played with Active().
    static engine::Template Make(const EffectTemplate& tmpl, const EffectPresets& presets,
                                 const engine::SpriteLibrary* art);
    // Gives `manager` one template per effect number and builds its fireworks under it;
    // the pools are filled when it starts.
    static void Stock(EffectManager& manager, const EffectCatalogue& catalogue, const EffectPresets& presets);
};

}  // namespace game
