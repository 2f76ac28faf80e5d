/*
 * Plays a track object's sound only if the place it comes from is near enough to what the camera
 * shows. PlayAt asks InView first and drops the sound otherwise.
 */
#include "game/combat/HazardFx.hpp"

#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/audio/SoundManager.hpp"

namespace game {

bool HazardFx::InView(engine::Scene& scene, engine::Vector3 at, float margin) {
    const auto* render = scene.GetSystem<engine::RenderSystem>();
    const engine::Camera* camera = render != nullptr ? render->camera() : nullptr;
    // Without a camera nothing is in view, so PlayAt stays silent.
    if (camera == nullptr) return false;
    const engine::Vector2 centre = camera->transform()->position().xy();
    const engine::Vector2 half = camera->HalfExtents();
    // With a half width of 8 and a margin of 2, a point 10 units to the side passes and one at
    // 10.5 does not.
    return std::fabs(at.x - centre.x) <= half.x + margin && std::fabs(at.y - centre.y) <= half.y + margin;
}

void HazardFx::PlayAt(engine::Scene& scene, const engine::AudioClip* clip, engine::Vector3 at, float volume) {
    if (clip == nullptr) return;
    SoundManager* sound = SoundManager::Instance;
    if (sound == nullptr || !InView(scene, at)) return;
    sound->PlaySFX(clip, volume, 0.0f);
}

}  // namespace game
