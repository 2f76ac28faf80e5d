#pragma once

#include "engine/core/SceneSystem.hpp"

namespace engine {

class AudioDevice;
class SoundBank;
struct Time;

// A scene's way to its audio device: AudioSource components find it with
// scene().GetSystem<AudioSystem>(). Every frame it moves the device clock on
// by the scene's real (unscaled) time, so sounds keep playing through pauses
// and slow motion. The device and the bank belong to the app and must outlive
// the scene; one scene at a time should drive a device.
//
//   scene.AddSystem<engine::AudioSystem>(device.get(), &scene.time, &soundBank);
class AudioSystem : public SceneSystem {
public:
    AudioSystem(AudioDevice* device, const Time* clock, const SoundBank* sounds = nullptr);

    [[nodiscard]] AudioDevice* device() const { return device_; }
    [[nodiscard]] const SoundBank* sounds() const { return sounds_; }
    void SetSounds(const SoundBank* sounds) { sounds_ = sounds; }

    void FrameStart() override;

private:
    AudioDevice* device_;
    const Time* clock_;
    const SoundBank* sounds_;
    double lastTime_ = 0.0;
};

}  // namespace engine
