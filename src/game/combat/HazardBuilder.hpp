#pragma once

#include <string>
#include <vector>

#include "engine/content/JsonReader.hpp"
#include "engine/core/Vector2.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace engine {
class AudioClip;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Obstance;
struct TrapTemplate;

// What the track objects' builders share: reading the sides a trap acts on, placing
// drawings, effects and sounds from the content, and giving a trap its template.
class HazardBuilder {
public:
    // "targets": the side tags a trap acts on, both sides when left out.
    static std::vector<std::string> ReadTargets(const engine::JsonReader& entry);

    // An object under the round at the entry's position.
    static engine::GameObject* Root(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                                    const char* name, const char* tag, int layer);
    // A child drawing `sprite` from the shared art.
    static engine::SpriteRenderer* Look(const LevelObjectRegistry::Site& site, engine::GameObject* parent,
                                        const char* name, const std::string& sprite, engine::Vector2 at,
                                        int sorting, engine::Vector2 scale = {1.0f, 1.0f});
    // A child playing the particle effect `preset` of content/effects.json.
    static engine::ParticleSystem* Effect(const LevelObjectRegistry::Site& site, engine::GameObject* parent,
                                          const char* preset, engine::Vector2 at);
    static const engine::AudioClip* Clip(const LevelObjectRegistry::Site& site, const char* name);
    // The trap's template damage and reload, the shared rules and the sides it acts on.
    static void Arm(const LevelObjectRegistry::Site& site, Obstance& trap, const TrapTemplate& kind,
                    const std::vector<std::string>& targets);
};

}  // namespace game
