#pragma once

#include "engine/core/Component.hpp"

namespace game {

class EffectAbstract;

// Pools of short-lived effects, handed out by effect number.
class EffectManager : public engine::Component {
public:
    static EffectManager* Instance;

    int fireworkCount = 0;

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    // The effect pools are not stocked yet: callers get nothing and show nothing.
    EffectAbstract* Get(int index);
    void PlayFireWork() { ++fireworkCount; }
};

}  // namespace game
