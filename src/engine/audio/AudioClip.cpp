/*
 * Holds 16-bit interleaved audio that is either given up front or made by a recipe on first use.
 * The state sits in one Body behind a shared pointer, so const methods can still fill or drop the
 * samples. Readers first try the atomic `ready` pointer; when it is null, sharedSamples() takes
 * the mutex, reuses a released buffer or runs the recipe, and publishes the result. Release()
 * drops the clip's hold on samples a recipe can make again, and Adopt() installs ones made
 * elsewhere.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

struct AudioClip::Body {
    Render render;               // empty for a clip made from samples
    Measure measure;             // asked for the length before the samples are made
    std::atomic<int> frames{0};  // below 0 until the samples have been made once
    std::mutex mutex;
    std::shared_ptr<const std::vector<std::int16_t>> samples;
    // Finds a dropped buffer again while some reader still holds it, which saves a second render.
    std::weak_ptr<const std::vector<std::int16_t>> released;
    // The samples for readers that do not take the lock; kept while `samples` is.
    std::atomic<const std::vector<std::int16_t>*> ready{nullptr};

    // Call with the mutex held, or before the body is shared. The owner is set first, so a
    // published pointer has a live buffer behind it.
    void Keep(std::shared_ptr<const std::vector<std::int16_t>> s) {
        samples = std::move(s);
        ready.store(samples.get(), std::memory_order_release);
    }
    // What a recipe made, fitted to the length it promised (or taken as the length).
    std::shared_ptr<const std::vector<std::int16_t>> Fit(std::vector<std::int16_t> made, int channels) {
        // With 100 stereo frames promised, the result has 200 values, cut or padded with silence.
        // With no promise, 7 stereo values lose the odd one and set the length to 3 frames.
        const int promised = frames.load(std::memory_order_acquire);
        if (promised >= 0) {
            made.resize(static_cast<std::size_t>(promised) * channels, 0);
        } else {
            made.resize(made.size() - made.size() % static_cast<std::size_t>(channels));
            frames.store(static_cast<int>(made.size() / channels), std::memory_order_release);
        }
        return std::make_shared<const std::vector<std::int16_t>>(std::move(made));
    }
};

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> interleaved)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(std::clamp(channels, 1, 2)) {
    interleaved.resize(interleaved.size() - interleaved.size() % static_cast<std::size_t>(channels_));
    body_ = std::make_shared<Body>();
    body_->frames = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels_));
    body_->Keep(std::make_shared<const std::vector<std::int16_t>>(std::move(interleaved)));
}

// With a recipe, negative `frames` means the length is not known yet. Without one, the clip is
// that many frames of silence, and a negative count becomes 0.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, int frames, Render render)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(std::clamp(channels, 1, 2)) {
    body_ = std::make_shared<Body>();
    body_->render = std::move(render);
    body_->frames = body_->render ? frames : std::max(0, frames);
    if (!body_->render) body_->Keep(body_->Fit({}, channels_));
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, Measure measure, Render render)
    : AudioClip(std::move(name), sampleRate, channels, -1, std::move(render)) {
    if (body_->render) body_->measure = std::move(measure);
}

std::vector<std::int16_t> AudioClip::ToPcm(std::span<const float> interleaved) {
    std::vector<std::int16_t> pcm(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), [](float x) {
        // NaN fails both comparisons and lands on zero.
        const float clamped = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : (x == x ? x : 0.0f));
        const float scaled = clamped * 32767.0f;
        // The cast truncates, so adding half a step first rounds to nearest: 0.5 gives 16383.5,
        // then 16384. Both ends stay symmetric at 32767 and -32767.
        return static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    });
    return pcm;
}

AudioClip AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                               std::span<const float> interleaved) {
    return AudioClip(std::move(name), sampleRate, channels, ToPcm(interleaved));
}

int AudioClip::frameCount() const {
    if (!body_) return 0;
    const int frames = body_->frames.load(std::memory_order_acquire);
    if (frames >= 0) return frames;
    {
        // Checked again under the lock, as another thread may have set the length meanwhile. The
        // scope must close before sharedSamples(), which locks the same non-recursive mutex.
        const std::lock_guard lock(body_->mutex);
        if (body_->measure && body_->frames.load(std::memory_order_acquire) < 0 && !body_->samples) {
            // The measured length becomes a promise that Fit() later holds the recipe to.
            body_->frames.store(std::max(0, body_->measure()), std::memory_order_release);
            return body_->frames.load(std::memory_order_acquire);
        }
    }
    (void)sharedSamples();
    return body_->frames.load(std::memory_order_acquire);
}

std::shared_ptr<const std::vector<std::int16_t>> AudioClip::sharedSamples() const {
    if (!body_) return {};
    const std::lock_guard lock(body_->mutex);
    if (!body_->samples) {
        std::shared_ptr<const std::vector<std::int16_t>> again = body_->released.lock();
        // The recipe runs under the lock, so concurrent callers wait instead of rendering twice,
        // and it must not ask this clip for its samples.
        if (!again) again = body_->Fit(body_->render(), channels_);
        body_->Keep(std::move(again));
    }
    return body_->samples;
}

// The returned pointer owns nothing; a reader that must outlast a Release() should hold
// sharedSamples() instead.
const std::vector<std::int16_t>* AudioClip::Data() const {
    if (!body_) return nullptr;
    if (const auto* ready = body_->ready.load(std::memory_order_acquire)) return ready;
    return sharedSamples().get();
}

std::span<const std::int16_t> AudioClip::samples() const {
    const std::vector<std::int16_t>* data = Data();
    if (data == nullptr) return {};
    return {data->data(), data->size()};
}

float AudioClip::Sample(int frame, int channel) const {
    if (!body_ || frame < 0 || channel < 0 || channel >= channels_) return 0.0f;
    const std::vector<std::int16_t>* data = Data();
    // Frame 3, channel 1 of a stereo clip is value 7; a frame past the end reads as silence.
    const std::size_t at = static_cast<std::size_t>(frame) * channels_ + channel;
    return at < data->size() ? static_cast<float>((*data)[at]) / 32767.0f : 0.0f;
}

bool AudioClip::isLengthKnown() const { return !body_ || body_->frames.load(std::memory_order_acquire) >= 0; }

bool AudioClip::isResident() const {
    return body_ != nullptr && body_->ready.load(std::memory_order_acquire) != nullptr;
}

void AudioClip::Release() const {
    // Without a recipe the samples could not be made again, so they stay.
    if (!body_ || !body_->render) return;
    const std::lock_guard lock(body_->mutex);
    if (!body_->samples) return;
    body_->released = body_->samples;
    body_->ready.store(nullptr, std::memory_order_release);
    body_->samples.reset();
}

void AudioClip::Adopt(std::shared_ptr<const std::vector<std::int16_t>> samples) const {
    if (!body_ || !body_->render || !samples) return;
    const std::lock_guard lock(body_->mutex);
    if (body_->samples) return;
    const int frames = body_->frames.load(std::memory_order_acquire);
    // A buffer of the expected size is shared as it is; another size, or an unknown length, costs
    // a copy through Fit().
    if (frames < 0 || samples->size() != static_cast<std::size_t>(frames) * channels_) {
        samples = body_->Fit(std::vector<std::int16_t>(*samples), channels_);
    }
    body_->Keep(std::move(samples));
}

}  // namespace engine
