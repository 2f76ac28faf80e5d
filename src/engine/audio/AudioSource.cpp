/*
 * Drives one main voice and a small table of one-shot voices on the scene's audio device. Play and
 * SetTime both start the main clip through StartClip, while PlayOneShot goes to the device
 * directly and records the handle with its scale. Pause, volume and stop requests are then passed
 * on to the recorded handles. Handles of ended voices may stay in the table, because the device
 * ignores them.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

AudioDevice* AudioSource::Device() {
    // Looked up once: systems outlive every object of their scene.
    if (device_ == nullptr) {
        // A failed lookup is not remembered, so a later Play or PlayOneShot tries again.
        if (const AudioSystem* system = scene().GetSystem<AudioSystem>()) device_ = system->device();
    }
    return device_;
}

void AudioSource::Awake() {
    Device();
    if (playOnAwake && clip != nullptr) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::StartClip(double startSeconds) {
    AudioDevice* device = Device();
    if (device == nullptr) return;
    // The old voice must be stopped while its handle is still held. On an effects bus it would
    // otherwise sound on with nothing here able to reach it.
    device->Stop(voice_);
    voiceClip_ = clip;
    voice_ = clip != nullptr ? device->Play(*clip, AudioPlayOptions{volume_, loop, bus, startSeconds})
                             : VoiceHandle{};
    // Play clears the flag before coming here, so this matters for SetTime on a paused source: the
    // restarted voice is held at its new place.
    if (isPaused_) device->SetPaused(voice_, true);
}

void AudioSource::Play() {
    isPaused_ = false;
    if (AudioDevice* device = Device()) {
        // Paused one-shots have to be resumed here, because with the flag cleared UnPause returns
        // early and would leave them held.
        for (const OneShot& shot : oneShots_) device->SetPaused(shot.voice, false);
    }
    const double start = pendingStart_;
    // A start set by SetTime is used once: after SetTime(2.5) on a stopped source, the first Play
    // starts at 2.5 s and the next at 0.
    pendingStart_ = 0.0;
    StartClip(start);
}

void AudioSource::Stop() {
    isPaused_ = false;
    pendingStart_ = 0.0;
    // A voice can only have been started through Device(), so with no device known there is
    // nothing to stop.
    AudioDevice* device = DeviceIfKnown();
    if (device == nullptr) return;
    device->Stop(voice_);
    voice_ = {};
    for (OneShot& shot : oneShots_) {
        device->Stop(shot.voice);
        shot.voice = {};
    }
}

void AudioSource::Pause() {
    AudioDevice* device = DeviceIfKnown();
    if (device == nullptr || isPaused_) return;
    isPaused_ = true;
    device->SetPaused(voice_, true);
    for (const OneShot& shot : oneShots_) device->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    AudioDevice* device = DeviceIfKnown();
    if (device == nullptr || !isPaused_) return;
    isPaused_ = false;
    device->SetPaused(voice_, false);
    for (const OneShot& shot : oneShots_) device->SetPaused(shot.voice, false);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    AudioDevice* device = Device();
    if (device == nullptr || oneShot == nullptr) return;
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    const VoiceHandle voice = device->Play(*oneShot, AudioPlayOptions{volume_ * scale, false, bus, 0.0});
    if (!voice) return;
    // A free entry if there is one; otherwise the oldest is forgotten (it still plays to its end).
    int index = -1;
    for (int i = 0; i < kTrackedOneShots; ++i) {
        if (!device->IsAlive(oneShots_[i].voice)) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = nextOneShot_;
        nextOneShot_ = (nextOneShot_ + 1) % kTrackedOneShots;
    }
    // The scale is kept so that SetVolume can work out the product afresh: a shot at scale 0.4
    // goes to 0.2 when the source volume becomes 0.5.
    oneShots_[index] = OneShot{voice, scale};
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    AudioDevice* device = DeviceIfKnown();
    if (device == nullptr) return;
    device->SetVolume(voice_, volume_);
    for (const OneShot& shot : oneShots_) device->SetVolume(shot.voice, volume_ * shot.scale);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* device = DeviceIfKnown();
    if (device == nullptr || isPaused_) return false;
    if (device->IsAlive(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& shot) { return device->IsAlive(shot.voice); });
}

double AudioSource::time() const {
    const AudioDevice* device = DeviceIfKnown();
    if (device == nullptr || !device->IsAlive(voice_)) return pendingStart_;
    return device->Position(voice_);
}

void AudioSource::SetTime(double seconds) {
    const double start = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    AudioDevice* device = DeviceIfKnown();
    // With nothing sounding, or another clip set in the meantime, the next Play starts there.
    if (device == nullptr || !device->IsAlive(voice_) || clip != voiceClip_) {
        pendingStart_ = start;
        return;
    }
    // Restart the same clip at the new place, keeping the pause state.
    const AudioClip* current = clip;
    clip = voiceClip_;
    // The restart gets a new voice and handle. A time at or past the end stops a clip that does
    // not loop, since the device refuses such a start, while a loop wraps round.
    StartClip(start);
    clip = current;
}

const AudioClip* AudioSource::playingClip() const {
    const AudioDevice* device = DeviceIfKnown();
    // Returns the clip the voice was started with, which may differ from `clip` if that was
    // changed since.
    return device != nullptr && device->IsAlive(voice_) ? voiceClip_ : nullptr;
}

}  // namespace engine
