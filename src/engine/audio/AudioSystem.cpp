#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Time.hpp"

namespace engine {

AudioSystem::AudioSystem(AudioDevice* device, const Time* clock, const SoundBank* sounds)
    : device_(device),
      clock_(clock),
      sounds_(sounds),
      lastTime_(clock != nullptr ? clock->unscaledTime : 0.0) {}

void AudioSystem::FrameStart() {
    if (device_ == nullptr || clock_ == nullptr) return;
    // Deltas rather than the scene's time itself: a new scene starts its clock
    // at zero, the device's must never run backwards.
    device_->Advance(clock_->unscaledTime - lastTime_);
    lastTime_ = clock_->unscaledTime;
}

}  // namespace engine
