#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "game/app/GameContent.hpp"

namespace engine {
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace game {

// Builds a rider: the stick-figure ragdoll, the bike body, the rear wheel, the
// "Handle" with the joints that hold the figure on, two weapon holders, the
// boost and status effects, and for bots the health bar and name floating above.
//
// The rider reaches its parts through the `RiderParts` names the builder hands it, not
// through child or joint order: Figure (ten jointed parts in `FigurePart` order), Bike
// (the main body), RearWheel, Handle, WeaponHolder0 and 1, and for bots an Overlay
// (health bar, name, badge).
class RiderBuilder {
public:
    struct Options {
        bool isBot = false;
        const GameContent* content = nullptr;
        std::function<const engine::AudioClip*(const std::string&)> clip;
        std::function<std::vector<const engine::AudioClip*>(const std::string&)> clipGroup;
        std::function<void(engine::ParticleSystem&, const std::string&)> effect;
    };

    static engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, const Options& options);
};

}  // namespace game
