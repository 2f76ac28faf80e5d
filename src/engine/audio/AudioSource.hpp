#pragma once

#include <array>

#include "engine/audio/AudioBus.hpp"
#include "engine/audio/VoiceHandle.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioClip;
class AudioDevice;

// Plays clips on an object: one current clip (Play, Stop, Pause, UnPause,
// `loop`, `time`) plus any number of fire-and-forget one-shots. Sound goes
// through the scene's AudioSystem; without one the source stays quiet and
// reports nothing playing. Disabling or destroying the source stops its sounds.
class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    // Read when Play starts the clip.
    bool loop = false;
    bool playOnAwake = false;
    AudioBus bus = AudioBus::Sfx;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts `clip` from the beginning (or from a time set while stopped),
    // cutting the previous run of it. One-shots carry on.
    void Play();
    // Stops the clip and every one-shot still sounding.
    void Stop();
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Plays `oneShot` once at volume() * volumeScale, even while the source is
    // paused; a null clip plays nothing.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);

    // Scales everything this source plays, the running sounds included.
    [[nodiscard]] float volume() const { return volume_; }
    void SetVolume(float volume);
    // The clip or a one-shot is sounding (paused sounds do not count).
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPaused() const { return isPaused_; }
    // Position in the current clip, seconds. Setting it while stopped, or after
    // `clip` was changed, picks where the next Play starts.
    [[nodiscard]] double time() const;
    void SetTime(double seconds);
    // The clip that Play last started, while it plays or is paused.
    [[nodiscard]] const AudioClip* playingClip() const;

private:
    struct OneShot {
        VoiceHandle voice;
        float scale = 1.0f;
    };
    static constexpr int kTrackedOneShots = 8;

    AudioDevice* Device();
    [[nodiscard]] AudioDevice* DeviceIfKnown() const { return device_; }
    void StartClip(double startSeconds);

    AudioDevice* device_ = nullptr;
    VoiceHandle voice_;
    const AudioClip* voiceClip_ = nullptr;
    std::array<OneShot, kTrackedOneShots> oneShots_{};
    int nextOneShot_ = 0;
    float volume_ = 1.0f;
    double pendingStart_ = 0.0;
    bool isPaused_ = false;
};

}  // namespace engine
