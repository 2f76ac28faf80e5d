#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBus.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioPlayOptions.hpp"
#include "engine/audio/VoiceHandle.hpp"

union SDL_Event;

namespace engine {

// Where sound goes. The base class keeps the book of voices (what plays, from
// when, paused or not, at what volume) against its own clock, and back ends
// only turn that into sound. So every back end, the silent ones included,
// answers "is it still playing?" the same way, and game logic that waits for a
// sound behaves alike with and without speakers.
//
// The clock is real time pushed in by Advance (the AudioSystem does it every
// frame). A voice that does not loop ends when the clock passes its length.
//
// Effects share kEffectVoices slots; when all are busy the oldest one-shot is
// cut for the newcomer (a loop only when nothing else is left). The music bus
// has one voice of its own.
//
// Main thread only. After a clip has been prepared (explicitly, or by its
// first play) playing it allocates nothing.
class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kEffectVoices = 32;
    static constexpr int kVoiceSlots = kEffectVoices + 1;  // slot 0 is the music voice

    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    [[nodiscard]] virtual std::string_view backendName() const = 0;
    // Whether sound can reach a speaker right now (false for null and silent devices).
    [[nodiscard]] virtual bool isAudible() const = 0;
    // Device hot-plug for back ends that care; the app forwards every SDL event.
    virtual void HandleSdlEvent(const SDL_Event& event) {}

    // --- clips ----------------------------------------------------------------------
    // Readies a clip for playing so that later plays do not allocate.
    void Prepare(const AudioClip& clip);
    // Stops the clip's voices and drops what the device kept of it.
    void Forget(const AudioClip& clip);

    // --- voices -----------------------------------------------------------------------
    // An empty clip or a clip at another sample rate plays nothing (invalid handle).
    VoiceHandle Play(const AudioClip& clip, const AudioPlayOptions& options = {});
    void Stop(VoiceHandle voice);
    void SetPaused(VoiceHandle voice, bool paused);
    void SetVolume(VoiceHandle voice, float volume);
    [[nodiscard]] bool IsAlive(VoiceHandle voice) const;  // started and not ended; paused counts
    [[nodiscard]] bool IsPaused(VoiceHandle voice) const;
    [[nodiscard]] float Volume(VoiceHandle voice) const;
    // Seconds into the clip (wrapped for loops); 0 for a dead voice.
    [[nodiscard]] double Position(VoiceHandle voice) const;
    void StopAll();
    void StopBus(AudioBus bus);
    [[nodiscard]] int aliveVoiceCount() const;

    // --- mix ----------------------------------------------------------------------------
    void SetMasterVolume(float volume);
    [[nodiscard]] float masterVolume() const { return masterVolume_; }
    void SetBusVolume(AudioBus bus, float volume);
    [[nodiscard]] float busVolume(AudioBus bus) const { return busVolumes_[static_cast<int>(bus)]; }
    // Silences output while voices keep their timing.
    void SetMuted(bool muted);
    [[nodiscard]] bool isMuted() const { return isMuted_; }

    // --- clock -----------------------------------------------------------------------------
    // Moves the clock on by `seconds` of real time and retires voices that ended.
    void Advance(double seconds);
    [[nodiscard]] double clock() const { return clock_; }

protected:
    // What the device keeps of a prepared clip. Only back ends that make sound ask
    // the clip for its samples, so a clip made from a recipe is never synthesised
    // for a device that only keeps time.
    struct ClipEntry {
        const void* key = nullptr;  // the clip's identity
        std::string name;
        AudioClip clip;
        int channels = 1;
        int frames = 0;
        double duration = 0.0;
    };

    [[nodiscard]] const ClipEntry& entry(int index) const {
        return *entries_[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] int entryCount() const { return static_cast<int>(entries_.size()); }
    // Slot state for back ends restoring their output (a reopened device).
    [[nodiscard]] bool SlotAlive(int slot) const { return voices_[static_cast<std::size_t>(slot)].isAlive; }
    [[nodiscard]] bool SlotPaused(int slot) const { return voices_[static_cast<std::size_t>(slot)].isPaused; }
    [[nodiscard]] bool SlotLoops(int slot) const { return voices_[static_cast<std::size_t>(slot)].loop; }
    [[nodiscard]] int SlotEntry(int slot) const { return voices_[static_cast<std::size_t>(slot)].entry; }
    [[nodiscard]] double SlotPosition(int slot) const;
    [[nodiscard]] float SlotGain(int slot) const;

    // --- back-end hooks (all optional) ----------------------------------------------------
    virtual void OnPrepared(int entryIndex) {}
    // Called after the entry's voices were stopped, before it is dropped.
    virtual void OnForget(int entryIndex) {}
    // `gain` already includes the bus, master and mute.
    virtual void OnStart(int slot, int entryIndex, double startSeconds, bool loop, float gain) {}
    // `hasEnded`: the voice ran to its end by the clock (the sound is already
    // fading out on its own); otherwise it is cut by a request or for a newcomer.
    virtual void OnStop(int slot, bool hasEnded) {}
    virtual void OnPause(int slot, bool paused) {}
    virtual void OnGain(int slot, float gain) {}
    virtual void OnPlayRequest(const ClipEntry& clip, const AudioPlayOptions& options, VoiceHandle voice) {}
    virtual void OnAdvance() {}

private:
    struct Voice {
        std::uint32_t generation = 0;
        bool isAlive = false;
        bool isPaused = false;
        bool loop = false;
        AudioBus bus = AudioBus::Sfx;
        int entry = -1;
        float volume = 1.0f;
        double startSeconds = 0.0;
        double played = 0.0;    // seconds played before the current run
        double runStart = 0.0;  // clock when the current run began
        std::uint64_t order = 0;
    };

    int FindEntry(const AudioClip& clip) const;
    int PrepareEntry(const AudioClip& clip);
    int PickEffectSlot();
    int SlotOf(VoiceHandle voice) const;  // -1 for dead handles
    void EndSlot(int slot, bool hasEnded);
    void RefreshGains();

    std::vector<std::unique_ptr<ClipEntry>> entries_;
    std::unordered_map<const void*, int> entryByKey_;
    std::array<Voice, kVoiceSlots> voices_{};
    std::uint64_t nextOrder_ = 1;
    int slotCursor_ = 1;
    double clock_ = 0.0;
    float masterVolume_ = 1.0f;
    std::array<float, 2> busVolumes_{1.0f, 1.0f};
    bool isMuted_ = false;
};

}  // namespace engine
