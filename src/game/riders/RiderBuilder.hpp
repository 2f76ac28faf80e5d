#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Vector2.hpp"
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

    // Where the figure's parts sit in the riding pose, in `FigurePart` order, in art
    // space (origin at the rear wheel's contact, y up): what menu figures draw to look
    // like the rider on the track.
    struct PosedPart {
        engine::Vector2 pivot;
        float angle = 0.0f;  // degrees
        int sortingOrder = 0;
        bool isFar = false;  // drawn behind the bike, a shade darker
    };
    static std::array<PosedPart, 10> FigurePose();
    // The wheels' axles in the same art space.
    static engine::Vector2 RearAxle();
    static engine::Vector2 FrontAxle();
    static constexpr int kBikeSortingOrder = 10;
    static constexpr int kWheelSortingOrder = 8;
    static constexpr engine::Color kFarTint{0.72f, 0.72f, 0.78f, 1.0f};
};

}  // namespace game
