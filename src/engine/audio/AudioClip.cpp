#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> interleaved)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(std::clamp(channels, 1, 2)) {
    interleaved.resize(interleaved.size() - interleaved.size() % static_cast<std::size_t>(channels_));
    frameCount_ = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels_));
    samples_ = std::make_shared<const std::vector<std::int16_t>>(std::move(interleaved));
}

AudioClip AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                               std::span<const float> interleaved) {
    std::vector<std::int16_t> pcm(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), [](float x) {
        // NaN fails both comparisons and lands on zero.
        const float clamped = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : (x == x ? x : 0.0f));
        const float scaled = clamped * 32767.0f;
        return static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    });
    return AudioClip(std::move(name), sampleRate, channels, std::move(pcm));
}

std::span<const std::int16_t> AudioClip::samples() const {
    if (!samples_) return {};
    return {samples_->data(), samples_->size()};
}

float AudioClip::Sample(int frame, int channel) const {
    if (!samples_ || frame < 0 || frame >= frameCount_ || channel < 0 || channel >= channels_) return 0.0f;
    return static_cast<float>((*samples_)[static_cast<std::size_t>(frame) * channels_ + channel]) / 32767.0f;
}

}  // namespace engine
