/*
 * Looks a particle preset up by name and applies it, children included, to a particle system.
 */
#include "game/app/EffectPresets.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

bool EffectPresets::Apply(engine::ParticleSystem& system, const std::string& name) const {
    const auto it = presets.find(name);
    if (it == presets.end()) {
        engine::Log::Warning("no particle effect named " + name);
        return false;
    }
    // An incomplete preset still gets its children, so false does not mean nothing was changed.
    const bool complete = it->second.ApplyTo(system, sprites);
    it->second.BuildChildren(system.scene(), system.gameObject(), sprites);
    return complete;
}

}  // namespace game
