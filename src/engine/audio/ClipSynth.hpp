#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/SoundDef.hpp"
#include "engine/audio/SynthEcho.hpp"
#include "engine/audio/SynthVoice.hpp"

namespace engine {

// Turns sound definitions into clips. Rendering is deterministic: the same
// definition and name give the same samples on every run (noise and jitter
// come from a generator seeded by the name and the voice's seed).
//
// Sounds always start and end at silence: attacks and releases have a floor
// of a couple of milliseconds, and the last few milliseconds fade out.
class ClipSynth {
public:
    // How one voice is played within a sound or as a note.
    struct Instance {
        float freq = 0.0f;   // the note's pitch; 0 or a fixed-pitch voice: the voice's own
        float pitch = 1.0f;  // frequency multiplier on top
        float gate = -1.0f;  // seconds; below 0: the voice's own
        std::uint32_t seed = 1;
    };

    static constexpr float kMinAttack = 0.0015f;
    static constexpr float kMinRelease = 0.004f;

    explicit ClipSynth(int sampleRate = AudioDevice::kSampleRate);

    [[nodiscard]] int sampleRate() const { return sampleRate_; }

    // `spoken` holds the recordings of the sound's speech lines, one per line in
    // order, mono at this rate. With all of them there the lines are mixed in and
    // the stand-in voices left out; otherwise the stand-ins play.
    [[nodiscard]] AudioClip Render(const std::string& name, const SoundDef& sound,
                                   std::span<const std::vector<float>> spoken = {}) const;
    // The same, as samples (interleaved when the sound is stereo).
    [[nodiscard]] std::vector<std::int16_t> RenderSamples(
        const std::string& name, const SoundDef& sound,
        std::span<const std::vector<float>> spoken = {}) const;
    // How long Render's clip is, without rendering it.
    [[nodiscard]] int FrameCount(const SoundDef& sound,
                                 std::span<const std::vector<float>> spoken = {}) const;
    // The same from the recordings' lengths (frames at this rate) alone.
    [[nodiscard]] int FrameCountOfTakes(const SoundDef& sound, std::span<const std::size_t> takeFrames) const;

    // One voice with its own repeats, mono, at unit gain (the voice's `gain` and
    // `pan` are left to the caller). `out` is resized to the voice's length.
    void RenderVoice(const SynthVoice& voice, const Instance& instance, std::vector<float>& out) const;
    // Seconds from the voice's start to the end of its last repeat.
    [[nodiscard]] static double VoiceSeconds(const SynthVoice& voice, float gate = -1.0f);

    // Adds `mono` times `gain` into interleaved `out` starting at `frame`,
    // panned with equal power when `out` is stereo. Frames past the end are dropped.
    static void MixInto(const std::vector<float>& mono, float gain, float pan, std::int64_t frame,
                        std::vector<float>& out, int channels);
    // Feedback delay over interleaved `buffer`. With `isCircular` the buffer is a
    // loop: echoes run past its end onto its start.
    void ApplyEcho(const SynthEcho& echo, std::vector<float>& buffer, int channels, bool isCircular) const;
    // Seconds an echo keeps ringing after the dry sound ends.
    [[nodiscard]] static double EchoTail(const SynthEcho& echo);
    // Scales interleaved `buffer` so its loudest sample is at `peak` (silence stays silent).
    static void Normalize(std::vector<float>& buffer, float peak);

    [[nodiscard]] static std::uint32_t NameSeed(std::string_view name);

private:
    [[nodiscard]] double Seconds(const SoundDef& sound, std::span<const std::size_t> takeFrames) const;
    void RenderOne(const SynthVoice& voice, double freq, float gate, std::uint32_t seed, float gain,
                   std::vector<float>& out, std::size_t offset) const;

    int sampleRate_;
};

}  // namespace engine
