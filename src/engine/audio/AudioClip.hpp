#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A named piece of 16-bit PCM, mono or interleaved stereo, at the rate it will
// be played at. Copies share the sample buffer, which is never changed after it
// is made, so a device may keep playing it after the clip is gone.
//
// A clip can also be made from a recipe: its length is known at once, and the
// samples are made the first time anything reads them. A device that only keeps
// time (the null device) never makes them, so a run without sound synthesises
// nothing. Such a clip may let its samples go (Release) and make them again
// when they are next read.
class AudioClip {
public:
    using Render = std::function<std::vector<std::int16_t>()>;
    using Measure = std::function<int()>;

    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> interleaved);
    // `frames` must be what `render` makes (it is cut or padded with silence to that);
    // below 0 when only making the samples tells, and then asking the length makes them.
    AudioClip(std::string name, int sampleRate, int channels, int frames, Render render);
    // A recipe whose length takes some looking (reading files, say) but far less than
    // making the samples: `measure` is asked the first time the length is.
    AudioClip(std::string name, int sampleRate, int channels, Measure measure, Render render);
    // Converts -1..1 floats, clamping anything beyond full scale.
    static AudioClip FromFloat(std::string name, int sampleRate, int channels,
                               std::span<const float> interleaved);
    [[nodiscard]] static std::vector<std::int16_t> ToPcm(std::span<const float> interleaved);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frameCount() const;
    [[nodiscard]] double duration() const {
        return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0;
    }
    [[nodiscard]] bool empty() const { return frameCount() == 0; }

    // These make the samples of a recipe clip if they are not there.
    [[nodiscard]] std::span<const std::int16_t> samples() const;
    // -1..1; frames or channels out of range read as silence.
    [[nodiscard]] float Sample(int frame, int channel = 0) const;
    // The buffer itself, for devices that keep it alive while playing.
    [[nodiscard]] std::shared_ptr<const std::vector<std::int16_t>> sharedSamples() const;

    // False only for a recipe clip whose length is not known until it is made.
    [[nodiscard]] bool isLengthKnown() const;
    // Whether the samples are there now (always, for a clip made from samples).
    [[nodiscard]] bool isResident() const;
    // A recipe clip drops its hold on the samples; whoever still plays them keeps
    // them until done, and reading them again picks them up while they live.
    void Release() const;
    // Hands a recipe clip samples made elsewhere (on a worker thread, say).
    void Adopt(std::shared_ptr<const std::vector<std::int16_t>> samples) const;
    // Stands for the clip and its copies; devices file clips under it.
    [[nodiscard]] const void* identity() const { return body_.get(); }

private:
    struct Body;

    const std::vector<std::int16_t>* Data() const;

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    std::shared_ptr<Body> body_;
};

}  // namespace engine
