/*
 * Gives effects their shared parts: hiding and going idle, the shake and pulse of a blast, and a
 * logged error for an unsupported play overload.
 */
#include "game/combat/EffectAbstract.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "game/riders/CameraFlow.hpp"
#include "platform/Vibration.hpp"

namespace game {

void EffectAbstract::Active(engine::Vector3, engine::Vector3) { NotSupported("Active(pos, direction)"); }

void EffectAbstract::Deactive() {
    gameObject()->SetActive(false);
    isUsing = false;
}

void EffectAbstract::Feel(engine::Vector3 pos, const Jolt& jolt) {
    // The camera rig has to exist by now, while the vibration service may be absent.
    CameraFlow& camera = *CameraFlow::Instance;
    // At exactly jolt.range the far pulse applies and the view does not shake.
    const bool isNear = engine::Vector3::Distance(pos, camera.transform()->position()) < jolt.range;
    if (isNear) camera.Shake(jolt.shakePower, jolt.shakeTime);
    if (platform::Vibration* vibration = platform::Vibration::Instance) {
        vibration->Vibrate(isNear ? jolt.nearMilliseconds : jolt.farMilliseconds);
    }
}

void EffectAbstract::NotSupported(std::string_view overload) const {
    engine::Log::Error("effect \"" + name() + "\" cannot play " + std::string(overload));
}

}  // namespace game
