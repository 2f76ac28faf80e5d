#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

// Output through SDL_mixer at 44.1 kHz, 16-bit stereo (SDL converts when the
// hardware wants something else). Every voice is mixed by our own hook, straight
// from the clip's samples: mono clips play as they are, with no stereo copy, and
// themes loop seamlessly, fade without steps and change without a click.
//
// Never fails: when SDL's audio cannot start or no output device opens, the
// device runs silent (voices keep their timing) and tries again when SDL
// reports a device was plugged in. When the device in use disappears it is
// reopened on whatever output is left, and what was playing carries on.
// The app must pass SDL events to HandleSdlEvent for that.
//
// One instance per process: SDL_mixer's output is global.
class SdlMixerAudioDevice : public AudioDevice {
public:
    struct Options {
        int bufferFrames = 512;  // about 12 ms of latency
        std::string deviceName;  // empty: the system default
    };

    SdlMixerAudioDevice();
    explicit SdlMixerAudioDevice(Options options);
    ~SdlMixerAudioDevice() override;

    [[nodiscard]] std::string_view backendName() const override;
    [[nodiscard]] bool isAudible() const override { return isOpen(); }
    [[nodiscard]] bool isOpen() const;
    // Why the device is silent; empty while it plays.
    [[nodiscard]] const std::string& lastError() const;
    // SDL's audio driver ("pulseaudio", "dummy"...), empty when none started.
    [[nodiscard]] std::string driverName() const;
    [[nodiscard]] int reopenCount() const;

    // Reopens on SDL_AUDIODEVICEREMOVED, opens on SDL_AUDIODEVICEADDED while silent.
    void HandleSdlEvent(const SDL_Event& event) override;
    // Closes and opens the output again, resuming every voice where the clock says it is.
    bool Reopen();

protected:
    void OnPrepared(int entryIndex) override;
    void OnForget(int entryIndex) override;
    void OnStart(int slot, int entryIndex, double startSeconds, bool loop, float gain) override;
    void OnStop(int slot, bool hasEnded) override;
    void OnPause(int slot, bool paused) override;
    void OnGain(int slot, float gain) override;
    void OnAdvance() override;

private:
    struct Impl;

    bool Open();
    void Close();
    void StartEffect(int slot, int entryIndex, double startSeconds, bool loop, float gain);
    void StartMusic(int entryIndex, double startSeconds, bool loop, float gain);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
