#pragma once

#include "engine/core/Vector3.hpp"

namespace engine {
class AudioClip;
class Scene;
}  // namespace engine

namespace game {

// The sounds of track objects. Riders race on rounds the player cannot see, so a trap
// or pad is heard only when what it acts on is in the camera's view (or `margin` units
// off it: a trap the bike is about to reach is not mute).
class HazardFx {
public:
    static bool InView(engine::Scene& scene, engine::Vector3 at, float margin = 2.0f);
    // Through the sound manager (and so its effects switch), when `at` is in view.
    static void PlayAt(engine::Scene& scene, const engine::AudioClip* clip, engine::Vector3 at,
                       float volume = 1.0f);
};

}  // namespace game
