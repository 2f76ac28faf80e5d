#pragma once

#include <vector>

#include "platform/Vibration.hpp"

namespace platform {

// Shakes nothing and remembers every pulse that got past the player's switch, so tests
// can assert on what the device would have done.
class RecordingVibration : public Vibration {
public:
    // The first pulses, in order; later ones are only counted, so recording never
    // allocates in the middle of a race.
    static constexpr int kKept = 1024;

    RecordingVibration() { pulses.reserve(kKept); }

    std::vector<int> pulses;  // milliseconds asked for
    int pulseCount = 0;
    int stopCount = 0;

    bool HasVibrator() const override { return true; }
    void Clear() {
        pulses.clear();
        pulseCount = 0;
        stopCount = 0;
    }

protected:
    void Pulse(int milliseconds) override {
        ++pulseCount;
        if (pulses.size() < pulses.capacity()) pulses.push_back(milliseconds);
    }
    void Stop() override { ++stopCount; }
};

}  // namespace platform
