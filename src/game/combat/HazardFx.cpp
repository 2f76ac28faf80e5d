#include "game/combat/HazardFx.hpp"

#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/audio/SoundManager.hpp"

namespace game {

namespace {
// Heard a little beyond the picture's edge, so a trap the bike is about to reach is not mute.
constexpr float kHearingMargin = 2.0f;
}  // namespace

bool HazardFx::InView(engine::Scene& scene, engine::Vector3 at) {
    const auto* render = scene.GetSystem<engine::RenderSystem>();
    const engine::Camera* camera = render != nullptr ? render->camera() : nullptr;
    if (camera == nullptr) return false;
    const engine::Vector2 centre = camera->transform()->position().xy();
    const engine::Vector2 half = camera->HalfExtents();
    return std::fabs(at.x - centre.x) <= half.x + kHearingMargin &&
           std::fabs(at.y - centre.y) <= half.y + kHearingMargin;
}

void HazardFx::PlayAt(engine::Scene& scene, const engine::AudioClip* clip, engine::Vector3 at, float volume) {
    if (clip == nullptr) return;
    SoundManager* sound = SoundManager::Instance;
    if (sound == nullptr || !InView(scene, at)) return;
    sound->PlaySFX(clip, volume, 0.0f);
}

}  // namespace game
