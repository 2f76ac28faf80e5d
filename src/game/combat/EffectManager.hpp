#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

class EffectAbstract;

// Pools of short-lived effects, handed out by effect number.
class EffectManager : public engine::Component, public engine::Published<EffectManager> {
public:
    int fireworkCount = 0;

    void Awake() override { Publish(); }

    // The effect pools are not stocked yet: callers get nothing and show nothing.
    EffectAbstract* Get(int index);
    void PlayFireWork() { ++fireworkCount; }
};

}  // namespace game
