#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A named piece of 16-bit PCM, mono or interleaved stereo, at the rate it will
// be played at. Copies share the sample buffer, which is never changed after
// construction, so a device may keep playing it after the clip is gone.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> interleaved);
    // Converts -1..1 floats, clamping anything beyond full scale.
    static AudioClip FromFloat(std::string name, int sampleRate, int channels,
                               std::span<const float> interleaved);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frameCount() const { return frameCount_; }
    [[nodiscard]] double duration() const {
        return sampleRate_ > 0 ? static_cast<double>(frameCount_) / sampleRate_ : 0.0;
    }
    [[nodiscard]] bool empty() const { return frameCount_ == 0; }

    [[nodiscard]] std::span<const std::int16_t> samples() const;
    // -1..1; frames or channels out of range read as silence.
    [[nodiscard]] float Sample(int frame, int channel = 0) const;
    // The buffer itself, for devices that keep it alive while playing.
    [[nodiscard]] const std::shared_ptr<const std::vector<std::int16_t>>& sharedSamples() const {
        return samples_;
    }

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    int frameCount_ = 0;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
};

}  // namespace engine
