/*
 * Keeps a tally per voice slot of the start, stop, pause and gain calls that reach a back end,
 * along with the entry indices it is told to forget. The hooks only write to public fields, so a
 * test drives the device and then reads the result from them.
 */
#pragma once

#include <array>
#include <vector>

#include "engine/audio/NullAudioDevice.hpp"

namespace engine::test {

// A null device that also shows what a back end would be told per slot.
class SpyAudioDevice : public NullAudioDevice {
public:
    struct Slot {
        int starts = 0;
        // Stops with hasEnded false count here, and those with hasEnded true count in ends.
        int cuts = 0;
        int ends = 0;
        bool isPaused = false;
        float gain = 0.0f;
        double startSeconds = 0.0;
    };
    std::array<Slot, kVoiceSlots> slots{};
    std::vector<int> forgotten;

protected:
    void OnStart(int slot, int, double startSeconds, bool, float gain) override {
        ++slots[slot].starts;
        slots[slot].gain = gain;
        slots[slot].startSeconds = startSeconds;
        // A slot reused after a paused sound would otherwise still read as paused.
        slots[slot].isPaused = false;
    }
    void OnStop(int slot, bool hasEnded) override { ++(hasEnded ? slots[slot].ends : slots[slot].cuts); }
    void OnPause(int slot, bool paused) override { slots[slot].isPaused = paused; }
    void OnGain(int slot, float gain) override { slots[slot].gain = gain; }
    void OnForget(int entryIndex) override { forgotten.push_back(entryIndex); }
};

}  // namespace engine::test
