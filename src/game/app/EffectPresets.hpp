#pragma once

#include <map>
#include <string>

#include "engine/render/ParticlePreset.hpp"

namespace engine {
class ParticleSystem;
class SpriteLibrary;
}  // namespace engine

namespace game {

// The particle effects described in content/effects.json, by name.
struct EffectPresets {
    std::map<std::string, engine::ParticlePreset, std::less<>> presets;
    const engine::SpriteLibrary* sprites = nullptr;

    // Writes the named preset over `system` and builds the preset's child effects under
    // its object (so Play and Stop with children drive them all); an unknown name leaves
    // it as it is. Once per system: a second call would build the children again.
    bool Apply(engine::ParticleSystem& system, const std::string& name) const;
};

}  // namespace game
