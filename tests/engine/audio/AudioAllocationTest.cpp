// Playing must not allocate once clips are prepared; the music threads are not counted.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SdlMixerAudioDevice.hpp"
#include "engine/core/Scene.hpp"
#include "support/allocation/AllocationCounter.hpp"

namespace {

using engine::AudioBus;
using engine::AudioClip;
using engine::AudioDevice;
using engine::VoiceHandle;
using testing_support::AllocationCounter;

// The frame count is truncated before it is multiplied by the channels, so a stereo clip holds
// whole left and right pairs.
AudioClip Clip(const char* name, double seconds, int channels) {
    return AudioClip(name, AudioDevice::kSampleRate, channels,
                     std::vector<std::int16_t>(
                         static_cast<std::size_t>(seconds * AudioDevice::kSampleRate) * channels, 100));
}

// Steps 600 frames of 0.1 s, which is 60 s of device time, mixing plays, volume changes, stops and
// pauses.
void PlayABusyMinute(AudioDevice& device, const AudioClip& shot, const AudioClip& theme) {
    const VoiceHandle music = device.Play(theme, {0.4f, true, AudioBus::Music, 0.0});
    for (int frame = 0; frame < 600; ++frame) {
        // Far more requests than slots, so voices are also stolen.
        const VoiceHandle v = device.Play(shot, {1.15f, false, AudioBus::Sfx, 0.0});
        if (frame % 7 == 0) device.SetVolume(v, 0.5f);
        if (frame % 11 == 0) device.Stop(v);
        // Pauses the music at frames 0, 100, 200 and so on, and resumes it at 50, 150, 250.
        if (frame % 50 == 0) device.SetPaused(music, frame % 100 == 0);
        device.Advance(0.1);
    }
    // Replaces the running music from one second in; StopAll then leaves no voice behind for the
    // next run.
    device.Play(theme, {0.6f, true, AudioBus::Music, 1.0});
    device.StopAll();
}

// The first run lets the device grow whatever it sets up lazily. The counter is created after it,
// so only the identical second run is measured.
void ExpectNoAllocationAfterWarmUp(AudioDevice& device) {
    const AudioClip shot = Clip("shot", 1.5, 1);
    const AudioClip theme = Clip("theme", 3.0, 2);
    device.Prepare(shot);
    device.Prepare(theme);
    PlayABusyMinute(device, shot, theme);
    const AllocationCounter counter;
    PlayABusyMinute(device, shot, theme);
    EXPECT_EQ(counter.count(), 0) << device.backendName();
}

TEST(AudioAllocationTest, NullDevicePlaysWithoutAllocating) {
    // One run makes 602 play requests, well past this capacity of 256, so dropping old records is
    // measured too.
    engine::NullAudioDevice device(256);
    ExpectNoAllocationAfterWarmUp(device);
}

TEST(AudioAllocationTest, SdlDevicePlaysWithoutAllocating) {
    // Must be set before the device is constructed, because SDL reads the driver name when it
    // opens audio. The dummy driver needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlMixerAudioDevice device;
    if (!device.isOpen()) GTEST_SKIP() << device.lastError();
    ExpectNoAllocationAfterWarmUp(device);
}

TEST(AudioAllocationTest, AudioSourceOneShotsDoNotAllocate) {
    engine::NullAudioDevice device(64);
    engine::Scene scene;
    scene.AddSystem<engine::AudioSystem>(&device, &scene.time);
    engine::AudioSource* source = scene.CreateObject("rider")->AddComponent<engine::AudioSource>();
    const AudioClip shot = Clip("shot", 0.2, 1);
    // One play before counting starts, so first-use setup stays out of the result.
    source->PlayOneShot(&shot);
    const AllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
        source->PlayOneShot(&shot, 0.7f);
        source->SetVolume(0.9f);
        (void)source->isPlaying();
    }
    source->Stop();
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
