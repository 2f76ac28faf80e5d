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
// Root children, in the order the rider code relies on:
//   0 Figure (ten jointed parts; each part's first child draws it)
//   1 Bike (the main body) · 2 RearWheel · 3 Handle · 4 WeaponHolder0 · 5 WeaponHolder1
//   6 Overlay (bots: health bar, name, badge)
// Part order in the figure: 0 back arm, 1 back hand, 2 front arm, 3 front hand,
// 4 head, 5 body, 6 back leg, 7 back foot, 8 front leg, 9 front foot.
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
