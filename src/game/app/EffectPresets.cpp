#include "game/app/EffectPresets.hpp"

#include "engine/core/Log.hpp"

namespace game {

bool EffectPresets::Apply(engine::ParticleSystem& system, const std::string& name) const {
    const auto it = presets.find(name);
    if (it == presets.end()) {
        engine::Log::Warning("no particle effect named " + name);
        return false;
    }
    return it->second.ApplyTo(system, sprites);
}

}  // namespace game
