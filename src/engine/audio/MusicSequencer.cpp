/*
 * Renders a theme to stereo samples whose length is exactly that of the loop. RenderSamples first
 * measures how far the notes ring, then renders and mixes the voices into a scratch buffer of that
 * length. The part past the loop is folded back before echo, normalising and gain, in that order.
 * VoiceGate and NoteFrame serve both the measuring and the mixing pass, so the two must keep using
 * them alike or the buffer may not fit the notes.
 */
#include "engine/audio/MusicSequencer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

float MusicSequencer::VoiceGate(const SynthVoice& voice, float noteGate) {
    // A negative length means the voice has none of its own and follows the note.
    return voice.length >= 0.0f || voice.hasFixedFreq ? voice.Gate() : noteGate;
}

std::int64_t MusicSequencer::NoteFrame(const MusicDef& music, double beat, int sampleRate) {
    double swung = beat;
    if (music.swing > 0.0f) {
        // Only notes on an off-beat eighth move; everything else stays on the grid.
        const double eighths = beat * 2.0;
        const double nearest = std::round(eighths);
        if (std::abs(eighths - nearest) < 1e-6 && static_cast<std::int64_t>(nearest) % 2 != 0) {
            // Swing counts in eighths, and an eighth is half a beat: at swing 0.5 a note on beat
            // 0.5 moves to 0.75.
            swung = beat + 0.5 * std::clamp(static_cast<double>(music.swing), 0.0, 0.5);
        }
    }
    return std::llround(swung * 60.0 / music.bpm * sampleRate);
}

int MusicSequencer::FrameCount(const MusicDef& music, int sampleRate) {
    // Eight bars of four beats at 120 bpm last 16 s, which is 768000 frames at 48000 Hz.
    return static_cast<int>(std::llround(music.beats() * (60.0 / music.bpm) * sampleRate));
}

AudioClip MusicSequencer::Render(const std::string& name, const MusicDef& music) const {
    return AudioClip(name, synth_.sampleRate(), 2, RenderSamples(name, music));
}

std::vector<std::int16_t> MusicSequencer::RenderSamples(const std::string& name,
                                                        const MusicDef& music) const {
    constexpr int kChannels = 2;
    const int rate = synth_.sampleRate();
    const double secondsPerBeat = 60.0 / music.bpm;
    const auto loopFrames = static_cast<std::size_t>(FrameCount(music, rate));
    // An empty loop must leave here, since the fold below takes a remainder by its length.
    if (loopFrames == 0) return {};

    // How far past the loop anything rings decides the scratch length.
    std::int64_t end = static_cast<std::int64_t>(loopFrames);
    for (const MusicTrack& track : music.tracks) {
        // The index is not checked, so each track must name an existing entry of `instruments`.
        const MusicInstrument& instrument = music.instruments[track.instrument];
        for (const MusicNote& note : track.notes) {
            const float gate = static_cast<float>(note.beats * secondsPerBeat * instrument.gate);
            for (const SynthVoice& voice : instrument.voices) {
                const double seconds = voice.start + ClipSynth::VoiceSeconds(voice, VoiceGate(voice, gate));
                // The cast drops a fraction of a frame while the mixing pass rounds the voice's
                // start, hence the two spare frames.
                end = std::max(
                    end, NoteFrame(music, note.beat, rate) + static_cast<std::int64_t>(seconds * rate) + 2);
            }
        }
    }
    std::vector<float> mix(static_cast<std::size_t>(end) * kChannels, 0.0f);

    // Key: instrument, voice, pitch, gate in frames.
    using Key = std::tuple<int, int, float, std::int64_t>;
    // Gain, pan, velocity and start time are left out of the key because they are applied while
    // mixing, so one render serves loud and soft notes alike.
    std::map<Key, std::vector<float>> rendered;
    const std::uint32_t nameSeed = ClipSynth::NameSeed(name);
    for (const MusicTrack& track : music.tracks) {
        const MusicInstrument& instrument = music.instruments[track.instrument];
        for (const MusicNote& note : track.notes) {
            const float noteGate = static_cast<float>(note.beats * secondsPerBeat * instrument.gate);
            const std::int64_t at = NoteFrame(music, note.beat, rate);
            for (std::size_t v = 0; v < instrument.voices.size(); ++v) {
                const SynthVoice& voice = instrument.voices[v];
                const auto gateFrames =
                    static_cast<std::int64_t>(std::llround(VoiceGate(voice, noteGate) * rate));
                // A fixed voice gets 0 whatever the note, so a drum is not rendered again for each
                // pitch.
                const float freq = voice.hasFixedFreq ? 0.0f : note.freq;
                const Key key{track.instrument, static_cast<int>(v), freq, gateFrames};
                auto it = rendered.find(key);
                if (it == rendered.end()) {
                    ClipSynth::Instance instance;
                    instance.freq = freq;
                    // Taken from the rounded frame count, so notes sharing a key get the same gate
                    // whichever of them comes first.
                    instance.gate = static_cast<float>(gateFrames) / static_cast<float>(rate);
                    // The seed depends on the theme's name, the instrument and the voice, but not
                    // on the note.
                    instance.seed =
                        nameSeed ^ static_cast<std::uint32_t>(track.instrument * 7919 + v * 131 + 1);
                    it = rendered.emplace(key, std::vector<float>{}).first;
                    synth_.RenderVoice(voice, instance, it->second);
                }
                const auto start = at + static_cast<std::int64_t>(std::llround(voice.start * rate));
                ClipSynth::MixInto(it->second, voice.gain * track.gain * note.velocity,
                                   std::clamp(voice.pan + track.pan, -1.0f, 1.0f), start, mix, kChannels);
            }
        }
    }

    // The notes are all in: their renders weigh more than the theme itself, so they
    // go before the echo's own scratch buffer is made.
    rendered.clear();

    // Fold everything past the loop back onto its start.
    const std::size_t loopSamples = loopFrames * kChannels;
    // The remainder also wraps tails longer than the loop. As the loop holds an even number of
    // samples, left stays on left and right on right.
    for (std::size_t i = loopSamples; i < mix.size(); ++i) mix[i % loopSamples] += mix[i];
    mix.resize(loopSamples);

    synth_.ApplyEcho(music.echo, mix, kChannels, true);
    ClipSynth::Normalize(mix, music.peak);
    // Applied after normalising, which would otherwise cancel it.
    const float gain = std::clamp(music.gain, 0.0f, 1.0f);
    if (gain != 1.0f) {
        for (float& x : mix) x *= gain;
    }
    return AudioClip::ToPcm(mix);
}

}  // namespace engine
