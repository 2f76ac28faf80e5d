#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioEvent.hpp"
#include "engine/audio/AudioPlayRecord.hpp"

namespace engine {

// Plays nothing and writes down every play request, and separately everything
// that happens to a voice (plays, stops, ends, pauses, gain changes), so tests and
// headless runs can check what would have been heard and when. Voices keep their
// timing as on a real device. Each log keeps the most recent entries: once
// `recordCapacity` is reached the older half is dropped, so recording never allocates.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(std::size_t recordCapacity = 4096);

    [[nodiscard]] std::string_view backendName() const override { return "null"; }
    [[nodiscard]] bool isAudible() const override { return false; }

    [[nodiscard]] const std::vector<AudioPlayRecord>& records() const { return records_; }
    [[nodiscard]] int CountPlays(std::string_view clipName) const;
    // The latest request for that clip (any clip when empty), or nullptr.
    [[nodiscard]] const AudioPlayRecord* LastPlay(std::string_view clipName = {}) const;
    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    void ClearRecords() {
        records_.clear();
        events_.clear();
    }

protected:
    void OnPlayRequest(const ClipEntry& clip, const AudioPlayOptions& options, VoiceHandle voice) override;
    void OnStop(int slot, bool hasEnded) override;
    void OnPause(int slot, bool paused) override;
    void OnGain(int slot, float gain) override;

private:
    std::size_t capacity_;
    std::vector<AudioPlayRecord> records_;
    std::vector<AudioEvent> events_;

    void Log(AudioEvent::Kind kind, int slot, float value);
    void Log(const AudioEvent& event);
};

}  // namespace engine
