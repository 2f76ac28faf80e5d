#pragma once

#include <cstdint>

namespace engine {

// Per-scene clock. Inside a fixed step deltaTime reads the fixed step length.
struct Time {
    float deltaTime = 0.0f;          // scaled seconds of this frame (or of the fixed step)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // scaled seconds since the scene started
    double unscaledTime = 0.0;       // real seconds since the scene started
    double fixedTime = 0.0;          // scaled time of the last fixed step
    float timeSinceLevelLoad = 0.0f;
    int64_t frameCount = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is never simulated as one giant frame
    bool inFixedTimeStep = false;
};

}  // namespace engine
