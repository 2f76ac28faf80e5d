/*
 * Renders sound definitions to 16-bit samples, with the noise, oscillators and filters that takes
 * kept private to the code below. RenderSamples sizes a float mix with Seconds, then for each
 * repeat of the sound has RenderVoice fill a scratch buffer and MixInto add it at its start time.
 * RenderVoice works out pitch, seed and level for each repeat of one voice and hands it to
 * RenderOne, which does the signal work in short blocks. Loop folding, echo, normalizing, gain and
 * the end fade then run on the finished mix, in that order. The length calculations and the
 * rendering share the same envelope floors and rounding, so they must change together.
 */
#include "engine/audio/ClipSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kMaxUnison = 7;
constexpr std::size_t kControlBlock = 16;  // samples between updates of envelopes, LFOs and cutoffs
// The table holds one entry more than this, so interpolating from the last index, 4095, can still
// read its right-hand neighbour.
constexpr int kSineTableSize = 4096;
constexpr double kEdgeFadeSeconds = 0.003;

// xorshift32: tiny, fast and the same everywhere.
struct Noise {
    std::uint32_t state;
    // Xorshift maps zero to zero for good, so a zero seed is swapped for a fixed nonzero one.
    explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float White() { return static_cast<float>(Next()) * (2.0f / 4294967296.0f) - 1.0f; }
    // Ranges from just above 0 up to 1 inclusive: the largest integers round up to 2^32 when
    // turned into a float.
    float Unit() { return static_cast<float>(Next()) * (1.0f / 4294967296.0f); }
    float Signed() { return Unit() * 2.0f - 1.0f; }
};

// Derives one seed from two. The arguments are not interchangeable, and the result is never 0, so
// it can go straight into Noise.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h != 0 ? h : 1u;
}

// PolyBLEP correction for a step at phase 0 of a wave advancing `dt` per sample.
double Blep(double t, double dt) {
    // Just after the step the correction rises from -1 to 0 over one sample's width: at t = 0 it
    // is -1, at t = dt / 2 it is 0.5 + 0.5 - 0.25 - 1 = -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the step it climbs from 0 towards 1. A saw subtracts the correction, so its jump
    // from 1 to -1 passes through 0 on both sides.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// x - floor(x), without the library call std::floor turns into on plain x86-64.
double Frac(double x) {
    // The cast truncates towards zero, so a negative x leaves a negative remainder that needs one
    // added: -0.25 gives -0.25, then 0.75. The value must fit a 64-bit integer.
    const double f = x - static_cast<double>(static_cast<std::int64_t>(x));
    return f < 0.0 ? f + 1.0 : f;
}

// Taylor series, good to double precision on [-pi, pi]; only used to fill the table.
constexpr double SinSeries(double x) {
    double term = x;
    double sum = x;
    for (int k = 1; k < 24; ++k) {
        // Each term follows from the last: k = 1 multiplies by -x^2 / (2 * 3), which turns x into
        // -x^3 / 3!.
        term *= -x * x / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

constexpr std::array<float, kSineTableSize + 1> MakeSineTable() {
    std::array<float, kSineTableSize + 1> table{};
    for (int i = 0; i <= kSineTableSize; ++i) {
        const double cycles = static_cast<double>(i) / kSineTableSize;
        // The second half of the cycle is moved down by one to stay where the series is accurate:
        // entry 3072 is 0.75 cycles, taken as -0.25, whose sine is -1. The last entry becomes
        // sin(0), the same as the first.
        table[i] = static_cast<float>(SinSeries(kTwoPi * (cycles <= 0.5 ? cycles : cycles - 1.0)));
    }
    return table;
}

constexpr std::array<float, kSineTableSize + 1> kSineTable = MakeSineTable();

// sin(2 pi x) from a table: within 3e-7 of the real thing and many times faster.
inline double SinCycle(double cycles) {
    const double x = Frac(cycles) * kSineTableSize;
    const auto i = static_cast<int>(x);
    const double frac = x - i;
    return kSineTable[i] + frac * (kSineTable[i + 1] - kSineTable[i]);
}

// A smooth saturating curve close to tanh, cheap enough for every sample.
float SoftClip(float x) {
    // The curve reaches exactly 1 at x = 3, since 3 * 36 / 108 = 1, so the cut-off joins it
    // without a step.
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Waveforms for LFOs: no band limiting needed at a few hertz.
float Lfo(Waveform shape, double phase, float held) {
    // Expects a phase from 0 up to 1 and gives values from -1 to 1. The triangle starts at -1 and
    // peaks at phase 0.5. Noise shapes return `held`, which the caller redraws whenever its phase
    // wraps, giving a random staircase.
    switch (shape) {
    case Waveform::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
    case Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Noise:
    case Waveform::PinkNoise:
    case Waveform::BrownNoise:
        return held;
    case Waveform::Sine:
        break;
    }
    return static_cast<float>(SinCycle(phase));
}

// A chain of one-pole filters with an exponentially gliding cutoff.
class OnePoleChain {
public:
    // The cutoff is multiplied by the same factor each block, so it covers equal musical intervals
    // in equal times. Going from 8000 to 500 over one second at 44100 Hz takes 44100 / 16 =
    // 2756.25 blocks at about 0.999 each. An end of zero or less means no glide. The ratio divides
    // by filter.from, so an active filter needs that above zero.
    OnePoleChain(const SynthFilter& filter, double seconds, int sampleRate)
        : isActive_(filter.isActive()), poles_(std::clamp(filter.poles, 1, 4)), rate_(sampleRate) {
        if (!isActive_) return;
        const double to = filter.to > 0.0f ? filter.to : filter.from;
        cutoff_ = filter.from;
        const double blocks = std::max(1.0, seconds * sampleRate / kControlBlock);
        stepMul_ = std::pow(to / filter.from, 1.0 / blocks);
        Update();
    }
    [[nodiscard]] bool isActive() const { return isActive_; }
    float LowPass(float x) {
        for (int p = 0; p < poles_; ++p) {
            state_[p] += coeff_ * (x - state_[p]);
            x = state_[p];
        }
        return x;
    }
    // Each stage takes away what its low-pass lets through.
    float HighPass(float x) {
        for (int p = 0; p < poles_; ++p) {
            state_[p] += coeff_ * (x - state_[p]);
            x -= state_[p];
        }
        return x;
    }
    // Once per control block: the cutoff glides on.
    void Advance() {
        if (!isActive_ || stepMul_ == 1.0) return;
        // The first call only marks the start, so the first block is filtered at filter.from
        // itself and not one step along.
        if (isStarted_) {
            cutoff_ *= stepMul_;
            Update();
        }
        isStarted_ = true;
    }

private:
    void Update() {
        // Only the value used is limited. cutoff_ keeps gliding outside the range, so the timing
        // of the glide is not disturbed when it passes a limit.
        const double fc = std::clamp(cutoff_, 5.0, 0.45 * rate_);
        // The share of the distance to the input covered per sample: 1000 Hz at 44100 Hz gives 1 -
        // exp(-0.142), about 0.13.
        coeff_ = static_cast<float>(1.0 - std::exp(-kTwoPi * fc / rate_));
    }
    bool isActive_;
    bool isStarted_ = false;
    int poles_;
    int rate_;
    double cutoff_ = 0.0;
    double stepMul_ = 1.0;
    float coeff_ = 1.0f;
    // One memory per pole, kept between blocks. The size matches the upper limit that the
    // constructor puts on poles_.
    std::array<float, 4> state_{};
};

// The pitched part of a voice: stacked oscillators with a pitch glide and
// optional phase modulation, specialised per waveform so the sample loop has
// no branches on the shape.
struct Oscillator {
    double invRate = 1.0 / 44100.0;
    double freq = 440.0;
    // Zero means no glide, and Sweep then leaves freq alone.
    std::size_t sweepFrames = 0;
    double sweepEnd = 0.0;
    double sweepMul = 1.0;
    double sweepAdd = 0.0;
    bool isSweepLinear = false;
    int unison = 1;
    // Phases are in cycles, not radians. They persist between calls to Run so that blocks join
    // without a click.
    std::array<double, kMaxUnison> phase{};
    // Frequency multiplier of each stacked oscillator, 1 for no detune.
    std::array<double, kMaxUnison> spread{};
    float norm = 1.0f;
    double duty = 0.5;
    double fmRatio = 0.0;
    double fmIndex = 0.0;
    double fmStep = 0.0;
    double modPhase = 0.0;

    // Called after each sample with its index from the start of the repeat. Once the glide is
    // over, freq is set to the exact end value, which drops the rounding built up by the steps.
    void Sweep(std::size_t n) {
        if (n < sweepFrames) {
            freq = isSweepLinear ? freq + sweepAdd : freq * sweepMul;
        } else if (sweepFrames > 0) {
            freq = sweepEnd;
        }
    }

    // Fills `count` samples, the first of them at index `first` of the repeat. Vibrato scales a
    // copy of the frequency, so it does not leak into the glide held in freq.
    template <Waveform W, bool kFm>
    void Run(float* out, std::size_t first, std::size_t count, double vibMul) {
        // The average of a pulse wave, taken off so that uneven duties carry no constant offset: a
        // duty of 0.25 is high for a quarter and low for three quarters, which averages -0.5.
        const double squareOffset = 2.0 * duty - 1.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double fn = freq * vibMul;
            double pm = 0.0;
            if constexpr (kFm) {
                // The index is in radians while phases are in cycles, hence the division by 2 pi.
                pm = fmIndex * SinCycle(modPhase) * (1.0 / kTwoPi);
                modPhase = Frac(modPhase + fn * fmRatio * invRate);
                fmIndex += fmStep;
            }
            double sum = 0.0;
            for (int u = 0; u < unison; ++u) {
                // The limit of half a cycle keeps the two correction zones of Blep from
                // overlapping, and it lets a single subtraction below bring the phase back under
                // 1.
                const double dt = std::min(0.5, fn * spread[u] * invRate);
                const double p = kFm ? Frac(phase[u] + pm) : phase[u];
                if constexpr (W == Waveform::Sine) {
                    sum += SinCycle(p);
                } else if constexpr (W == Waveform::Triangle) {
                    // A triangle has corners but no jumps, so it goes without the step correction.
                    sum += 1.0 - 4.0 * std::abs(p - 0.5);
                } else if constexpr (W == Waveform::Saw) {
                    sum += 2.0 * p - 1.0 - Blep(p, dt);
                } else {
                    // A pulse has two steps: up at phase 0 and down at phase `duty`. Frac(p + 1 -
                    // duty) is 0 exactly at the second, which lines the correction up with it.
                    sum +=
                        (p < duty ? 1.0 : -1.0) + Blep(p, dt) - Blep(Frac(p + 1.0 - duty), dt) - squareOffset;
                }
                phase[u] += dt;
                if (phase[u] >= 1.0) phase[u] -= 1.0;
            }
            out[i] = static_cast<float>(sum) * norm;
            Sweep(first + i);
        }
    }
};

}  // namespace

ClipSynth::ClipSynth(int sampleRate) : sampleRate_(std::max(8000, sampleRate)) {}

std::uint32_t ClipSynth::NameSeed(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : name) {
        // Going through unsigned char gives bytes above 127 the same hash whether or not plain
        // char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h != 0 ? h : 1u;
}

// Uses the same attack and release floors as RenderOne, so that the buffer fits what is rendered.
// Jitter counts in full because a late draw can use nearly all of it. Three repeats 0.2 s apart of
// a 0.5 s voice take 0.5 + 2 * 0.2 = 0.9 s, plus jitter.
double ClipSynth::VoiceSeconds(const SynthVoice& voice, float gate) {
    const float g = gate >= 0.0f ? gate : voice.Gate();
    Envelope env = voice.env;
    env.attack = std::max(env.attack, kMinAttack);
    env.release = std::max(env.release, kMinRelease);
    const double one = env.AudibleLength(g);
    const SynthRepeat& r = voice.repeat;
    const int count = std::max(1, r.count);
    return one + (count - 1) * static_cast<double>(std::max(0.0f, r.interval)) + std::max(0.0f, r.jitter);
}

// Adds one repeat of the voice to `out` from `offset` on, leaving out whatever would pass the end.
// The signal goes through source, tremolo, low-pass, high-pass, envelope, drive, bit reduction and
// sample hold.
void ClipSynth::RenderOne(const SynthVoice& v, double freq, float gate, std::uint32_t seed, float gain,
                          std::vector<float>& out, std::size_t offset) const {
    Envelope env = v.env;
    env.attack = std::max(env.attack, kMinAttack);
    env.release = std::max(env.release, kMinRelease);
    const double seconds = env.AudibleLength(gate);
    const auto frames = static_cast<std::size_t>(std::ceil(seconds * sampleRate_));
    if (offset >= out.size()) return;
    const std::size_t count = std::min(frames, out.size() - offset);
    float* dst = out.data() + offset;

    const double rate = sampleRate_;
    const double invRate = 1.0 / rate;
    // Oscillator phases, noise and random LFO steps draw from this one stream, so adding or moving
    // a draw changes the sound of what follows.
    Noise noise(seed);

    Oscillator osc;
    osc.invRate = invRate;
    osc.freq = freq;
    double ratio = 1.0;
    if (v.freqEnd > 0.0f && v.freq > 0.0f) {
        // The glide is kept as a ratio to the voice's own pitch, so other notes slide by the same
        // interval: a voice written as 440 to 220 and played at 880 ends at 440. An end frequency
        // wins over sweepSemis.
        ratio = static_cast<double>(v.freqEnd) / v.freq;
    } else if (v.sweepSemis != 0.0f) {
        ratio = std::exp2(v.sweepSemis / 12.0);
    }
    if (ratio != 1.0) {
        osc.sweepFrames =
            static_cast<std::size_t>(std::max(1.0, (v.sweepTime > 0.0f ? v.sweepTime : seconds) * rate));
        osc.sweepEnd = freq * ratio;
        osc.isSweepLinear = v.isSweepLinear;
        osc.sweepMul = v.isSweepLinear ? 1.0 : std::pow(ratio, 1.0 / static_cast<double>(osc.sweepFrames));
        osc.sweepAdd = v.isSweepLinear ? freq * (ratio - 1.0) / static_cast<double>(osc.sweepFrames) : 0.0;
    }
    osc.unison = std::clamp(v.unison, 1, kMaxUnison);
    for (int u = 0; u < osc.unison; ++u) {
        // `detune` is the full width of the stack in cents: three oscillators with 20 sit at -10,
        // 0 and 10. A single one is handled apart because the formula would divide by zero.
        const double cents =
            osc.unison == 1 ? 0.0 : v.detune * (static_cast<double>(u) / (osc.unison - 1) - 0.5);
        osc.spread[u] = std::exp2(cents / 1200.0);
        // The first oscillator starts at zero so a sine begins without a step.
        osc.phase[u] = u == 0 ? 0.0 : noise.Unit();
    }
    // Oscillators at unrelated phases add up in power, so the sum is scaled by the square root:
    // four of them by 0.5. Peaks can still pass 1 when they line up.
    osc.norm = 1.0f / std::sqrt(static_cast<float>(osc.unison));
    osc.duty = std::clamp(static_cast<double>(v.duty), 0.01, 0.99);
    osc.fmRatio = v.fmRatio;
    osc.fmIndex = v.fmIndex;
    // A negative end index means the modulation depth stays constant.
    const double fmEnd = v.fmIndexEnd >= 0.0f ? v.fmIndexEnd : v.fmIndex;
    osc.fmStep = count > 0 ? (fmEnd - v.fmIndex) / static_cast<double>(count) : 0.0;
    const bool hasFm = v.fmRatio > 0.0f && (v.fmIndex > 0.0f || v.fmIndexEnd > 0.0f);
    const bool isTonal = v.wave == Waveform::Sine || v.wave == Waveform::Square ||
                         v.wave == Waveform::Triangle || v.wave == Waveform::Saw;

    const bool hasVibrato = v.vibratoRate > 0.0f && v.vibratoDepth > 0.0f;
    double vibPhase = 0.0;
    float vibHeld = 0.0f;
    const bool hasTremolo = v.tremoloRate > 0.0f && v.tremoloDepth > 0.0f;
    double tremPhase = 0.0;
    float tremHeld = 0.0f;
    const float tremDepth = std::clamp(v.tremoloDepth, 0.0f, 1.0f);

    // Both glides span the full length of the repeat, even if the buffer cuts it short.
    OnePoleChain lowpass(v.lowpass, seconds, sampleRate_);
    OnePoleChain highpass(v.highpass, seconds, sampleRate_);

    const float drive = std::max(0.0f, v.drive);
    // Brings a full-scale input back to 1 after clipping: a drive of 2 gives 62 / 63, so the
    // factor is 63 / 62.
    const float driveNorm = drive > 0.0f ? 1.0f / SoftClip(drive) : 1.0f;
    // Steps per unit of amplitude, with one bit left for the sign: 4 bits give 8, so 0.3 becomes
    // 2.4, rounds to 2 and comes out as 0.25. Zero switches the stage off.
    const float crushLevels =
        v.crushBits > 0 ? std::exp2(static_cast<float>(std::clamp(v.crushBits, 1, 16) - 1)) : 0.0f;
    const double holdStep = v.crushRate > 0.0f ? std::min(1.0, v.crushRate / rate) : 1.0;
    // Starting at a full cycle makes the very first sample be taken up at once instead of holding
    // zero. noisePhase below starts at 1 for the same reason.
    double holdPhase = 1.0;
    float held = 0.0f;

    double noisePhase = 1.0;
    float noiseHeld = 0.0f;
    float pink0 = 0.0f, pink1 = 0.0f, pink2 = 0.0f, brown = 0.0f;

    // Work goes block by block: slow-moving controls (envelope, vibrato,
    // cutoffs) are worked out once per block, and each stage runs over the
    // whole block so the loops stay free of branches.
    std::array<float, kControlBlock> buf{};
    for (std::size_t block = 0; block < count; block += kControlBlock) {
        const std::size_t blockEnd = std::min(block + kControlBlock, count);
        const std::size_t len = blockEnd - block;
        // Times come from the sample index and are not summed up, so long sounds gather no drift.
        const float t0 = static_cast<float>(block * invRate);
        const float t1 = static_cast<float>(blockEnd * invRate);

        double vibMul = 1.0;
        // The phase stands still until the delay is over, so vibrato begins at the start of its
        // cycle.
        if (hasVibrato && t0 >= v.vibratoDelay) {
            // Fades in over a tenth of a second so it never starts with a jolt.
            const float fadeIn = std::min(1.0f, (t0 - v.vibratoDelay) * 10.0f);
            // Depth is in semitones: a depth of 1 at the LFO's peak multiplies the frequency by
            // 2^(1/12), about 1.059.
            vibMul = std::exp2(v.vibratoDepth * fadeIn * Lfo(v.vibratoShape, vibPhase, vibHeld) / 12.0);
            vibPhase += v.vibratoRate * static_cast<double>(len) * invRate;
            if (vibPhase >= 1.0) {
                // The phase moves a whole block at a time and could pass more than one cycle at
                // high rates, so one subtraction might not do.
                vibPhase = Frac(vibPhase);
                vibHeld = noise.Signed();
            }
        }

        if (isTonal) {
            // Shape and modulation are chosen here, once per block. The default can only be
            // Square, because isTonal lets through just four shapes.
            switch (v.wave) {
            case Waveform::Sine:
                hasFm ? osc.Run<Waveform::Sine, true>(buf.data(), block, len, vibMul)
                      : osc.Run<Waveform::Sine, false>(buf.data(), block, len, vibMul);
                break;
            case Waveform::Triangle:
                hasFm ? osc.Run<Waveform::Triangle, true>(buf.data(), block, len, vibMul)
                      : osc.Run<Waveform::Triangle, false>(buf.data(), block, len, vibMul);
                break;
            case Waveform::Saw:
                hasFm ? osc.Run<Waveform::Saw, true>(buf.data(), block, len, vibMul)
                      : osc.Run<Waveform::Saw, false>(buf.data(), block, len, vibMul);
                break;
            default:
                hasFm ? osc.Run<Waveform::Square, true>(buf.data(), block, len, vibMul)
                      : osc.Run<Waveform::Square, false>(buf.data(), block, len, vibMul);
                break;
            }
        } else {
            for (std::size_t i = 0; i < len; ++i) {
                // Drawn for each sample even while an older value is being held, so the noise
                // frequency does not change how many numbers this loop uses up.
                const float white = noise.White();
                float s = white;
                if (v.wave == Waveform::Noise) {
                    // With a frequency, each random value is held for one cycle.
                    const double fn = osc.freq * vibMul;
                    // A frequency of 4410 at 44100 Hz takes a new value every 10 samples. At zero
                    // or below, the plain white noise passes through.
                    if (fn > 0.0) {
                        noisePhase += fn * invRate;
                        if (noisePhase >= 1.0) {
                            noisePhase = Frac(noisePhase);
                            noiseHeld = white;
                        }
                        s = noiseHeld;
                    }
                    // Only this kind of noise has a pitch to glide; pink and brown ignore the
                    // frequency.
                    osc.Sweep(block + i);
                } else if (v.wave == Waveform::PinkNoise) {
                    // Paul Kellet's economy filter: -3 dB per octave within half a dB.
                    pink0 = 0.99765f * pink0 + white * 0.0990460f;
                    pink1 = 0.96300f * pink1 + white * 0.2965164f;
                    pink2 = 0.57000f * pink2 + white * 1.0526913f;
                    s = (pink0 + pink1 + pink2 + white * 0.1848f) * 0.25f;
                } else {
                    // A running sum that leaks a little each step. The division keeps it within -1
                    // to 1: with a constant input of 1 it settles at 1.
                    brown = (brown + 0.02f * white) / 1.02f;
                    s = brown * 3.5f;
                }
                buf[i] = s;
            }
        }

        if (hasTremolo) {
            for (std::size_t i = 0; i < len; ++i) {
                // The LFO only ever lowers the level: at -1 the factor is 1, at 1 it is 1 -
                // tremDepth.
                buf[i] *= 1.0f - tremDepth * (0.5f + 0.5f * Lfo(v.tremoloShape, tremPhase, tremHeld));
                tremPhase += v.tremoloRate * invRate;
                if (tremPhase >= 1.0) {
                    tremPhase -= 1.0;
                    tremHeld = noise.Signed();
                }
            }
        }
        if (lowpass.isActive()) {
            lowpass.Advance();
            for (std::size_t i = 0; i < len; ++i) buf[i] = lowpass.LowPass(buf[i]);
        }
        if (highpass.isActive()) {
            highpass.Advance();
            for (std::size_t i = 0; i < len; ++i) buf[i] = highpass.HighPass(buf[i]);
        }
        // The envelope comes after the filters, so their ringing fades with the voice, and before
        // the drive, so quiet parts distort less than loud ones.
        const float level0 = env.Level(t0, gate);
        // A straight line between the levels at both ends of the block. The next block starts at
        // this one's end level, which avoids audible stairs.
        const float levelStep = (env.Level(t1, gate) - level0) / static_cast<float>(len);
        for (std::size_t i = 0; i < len; ++i) buf[i] *= level0 + levelStep * static_cast<float>(i);
        if (drive > 0.0f) {
            for (std::size_t i = 0; i < len; ++i) buf[i] = SoftClip(drive * buf[i]) * driveNorm;
        }
        if (crushLevels > 0.0f) {
            for (std::size_t i = 0; i < len; ++i) buf[i] = std::nearbyint(buf[i] * crushLevels) / crushLevels;
        }
        if (holdStep < 1.0) {
            for (std::size_t i = 0; i < len; ++i) {
                holdPhase += holdStep;
                if (holdPhase >= 1.0) {
                    holdPhase -= 1.0;
                    held = buf[i];
                }
                buf[i] = held;
            }
        }
        for (std::size_t i = 0; i < len; ++i) dst[block + i] += buf[i] * gain;
    }
}

void ClipSynth::RenderVoice(const SynthVoice& voice, const Instance& instance,
                            std::vector<float>& out) const {
    const float gate = instance.gate >= 0.0f ? instance.gate : voice.Gate();
    // A fixed-pitch voice ignores the note but still follows transpose and the pitch multiplier.
    const double baseFreq = (instance.freq > 0.0f && !voice.hasFixedFreq ? instance.freq : voice.freq) *
                            std::exp2(voice.transpose / 12.0) * instance.pitch;
    // Clears the buffer, as RenderOne only adds. The extra frame is there because a repeat's start
    // and its length are rounded separately and can together come out one frame longer.
    out.assign(static_cast<std::size_t>(std::ceil(VoiceSeconds(voice, gate) * sampleRate_)) + 1, 0.0f);

    const SynthRepeat& r = voice.repeat;
    const int count = std::max(1, r.count);
    // More than a shortcut: the seed here differs from the one the loop gives its first repeat, so
    // sending this case through the loop would change the noise.
    if (count == 1 && r.jitter <= 0.0f && r.pitchJitter <= 0.0f && r.gainJitter <= 0.0f) {
        RenderOne(voice, baseFreq, gate, Mix(instance.seed, voice.seed), 1.0f, out, 0);
        return;
    }
    // Its own seed keeps the jitter draws apart from the random numbers used inside the repeats.
    Noise spread(Mix(instance.seed, voice.seed ^ 0xA5A5A5A5u));
    float level = 1.0f;
    for (int i = 0; i < count; ++i) {
        // Three numbers are drawn per repeat in a fixed order, even where a jitter is zero, so
        // turning one jitter on leaves the others' values as they were.
        const double offset = i * static_cast<double>(r.interval) + r.jitter * spread.Unit();
        const double semis = i * static_cast<double>(r.pitchStep) + r.pitchJitter * spread.Signed();
        // Jitter only makes a repeat quieter: 0.3 gives between 0.7 and 1 times `level`, which
        // itself shrinks or grows by gainStep each time.
        const float gain = level * (1.0f - std::clamp(r.gainJitter, 0.0f, 1.0f) * spread.Unit());
        level *= r.gainStep;
        const auto start = static_cast<std::size_t>(std::llround(offset * sampleRate_));
        RenderOne(voice, baseFreq * std::exp2(semis / 12.0), gate,
                  Mix(instance.seed, voice.seed + 7919u * (i + 1)), gain, out, start);
    }
}

void ClipSynth::MixInto(const std::vector<float>& mono, float gain, float pan, std::int64_t frame,
                        std::vector<float>& out, int channels) {
    const std::int64_t frames = static_cast<std::int64_t>(out.size()) / channels;
    if (frame >= frames) return;
    // A negative start drops the beginning of `mono`: at frame -100 the first 100 samples are
    // skipped.
    const std::int64_t first = std::max<std::int64_t>(0, -frame);
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(mono.size()), frames - frame);
    if (channels == 1) {
        for (std::int64_t i = first; i < last; ++i) out[frame + i] += mono[i] * gain;
        return;
    }
    // Pan runs over a quarter circle. The centre gives cos(pi / 4) * sqrt(2) = 1 on both sides, so
    // centred sounds keep their level, while hard left gives about 1.414 and 0.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const auto left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2) * gain;
    const auto right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2) * gain;
    for (std::int64_t i = first; i < last; ++i) {
        out[2 * (frame + i)] += mono[i] * left;
        out[2 * (frame + i) + 1] += mono[i] * right;
    }
}

double ClipSynth::EchoTail(const SynthEcho& echo) {
    if (!echo.isActive()) return 0.0;
    // The same feedback limit as in ApplyEcho. At 0.5 the count is log(0.001) / log(0.5) = 9.97,
    // rounded up to 10, so a delay of 0.25 s rings for 2.5 s.
    const double feedback = std::clamp(static_cast<double>(echo.feedback), 0.0, 0.95);
    // Echoes until they are 60 dB down, and never more than four seconds of them.
    const double repeats = feedback > 0.0 ? std::ceil(std::log(0.001) / std::log(feedback)) : 1.0;
    return std::min(4.0, echo.delay * std::max(1.0, repeats));
}

void ClipSynth::ApplyEcho(const SynthEcho& echo, std::vector<float>& buffer, int channels,
                          bool isCircular) const {
    if (!echo.isActive() || buffer.empty()) return;
    const std::size_t frames = buffer.size() / channels;
    // At least one frame, or a wet sample would read itself.
    const auto delay =
        static_cast<std::size_t>(std::max<long long>(1, std::llround(echo.delay * sampleRate_)));
    const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
    std::vector<float> wet(buffer.size(), 0.0f);
    // wet[n] = dry[n - d] + feedback * wet[n - d]. A loop goes round twice so the
    // echoes of its end reach its start.
    const int passes = isCircular ? 2 : 1;
    // In the first pass, reads that wrap round find the end of `wet` still zero. The second pass
    // overwrites each sample using the tail the first one left there.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t n = 0; n < frames; ++n) {
            std::size_t from = 0;
            if (n >= delay) {
                from = n - delay;
            } else if (isCircular) {
                // Whole loops are added before subtracting because the index is unsigned. With 100
                // frames, a delay of 250 and n = 30 this is 30 + 300 - 250 = 80.
                from = (n + frames * (delay / frames + 1) - delay) % frames;
            } else {
                continue;
            }
            for (int c = 0; c < channels; ++c) {
                wet[n * channels + c] = buffer[from * channels + c] + feedback * wet[from * channels + c];
            }
        }
    }
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] += echo.mix * wet[i];
}

void ClipSynth::Normalize(std::vector<float>& buffer, float peak) {
    float loudest = 0.0f;
    for (const float x : buffer) loudest = std::max(loudest, std::abs(x));
    // Near silence is left alone, which also avoids dividing by zero.
    if (loudest <= 1e-9f) return;
    const float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
    for (float& x : buffer) x *= scale;
}

namespace {

std::vector<std::size_t> TakeFrames(std::span<const std::vector<float>> spoken) {
    std::vector<std::size_t> frames(spoken.size());
    for (std::size_t i = 0; i < spoken.size(); ++i) frames[i] = spoken[i].size();
    return frames;
}

}  // namespace

// Takes the latest end among voices and recordings, then adds the time for repeats and the echo.
// Recordings count only if there is one per speech line, the same test as in RenderSamples.
double ClipSynth::Seconds(const SoundDef& sound, std::span<const std::size_t> takeFrames) const {
    const SynthRepeat& rep = sound.repeat;
    const int reps = std::max(1, rep.count);
    const bool isSpoken = !sound.speech.empty() && takeFrames.size() == sound.speech.size();
    double seconds = 0.0;
    for (const SynthVoice& v : sound.voices) {
        if (!(isSpoken && v.isFallback)) seconds = std::max(seconds, v.start + VoiceSeconds(v));
    }
    if (isSpoken) {
        for (std::size_t i = 0; i < takeFrames.size(); ++i) {
            seconds =
                std::max(seconds, sound.speech[i].at + static_cast<double>(takeFrames[i]) / sampleRate_);
        }
    }
    seconds += (reps - 1) * static_cast<double>(std::max(0.0f, rep.interval)) + std::max(0.0f, rep.jitter);
    // A loop gets no tail, since its echoes wrap round to its start.
    if (!sound.isLoop) seconds += EchoTail(sound.echo);
    return seconds;
}

int ClipSynth::FrameCount(const SoundDef& sound, std::span<const std::vector<float>> spoken) const {
    return FrameCountOfTakes(sound, TakeFrames(spoken));
}

int ClipSynth::FrameCountOfTakes(const SoundDef& sound, std::span<const std::size_t> takeFrames) const {
    // Must round exactly as RenderSamples does, extra frame included, or the predicted length and
    // the clip's would differ.
    const auto frames = static_cast<std::size_t>(std::ceil(Seconds(sound, takeFrames) * sampleRate_)) + 1;
    if (!sound.isLoop) return static_cast<int>(frames);
    const auto loopFrames =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(sound.LoopSeconds() * sampleRate_)));
    return static_cast<int>(std::min(loopFrames, frames));
}

AudioClip ClipSynth::Render(const std::string& name, const SoundDef& sound,
                            std::span<const std::vector<float>> spoken) const {
    return AudioClip(name, sampleRate_, sound.isStereo ? 2 : 1, RenderSamples(name, sound, spoken));
}

// Mixes at full float precision and converts to 16 bits last, so loud sums are not cut off before
// normalizing and gain have had their turn.
std::vector<std::int16_t> ClipSynth::RenderSamples(const std::string& name, const SoundDef& sound,
                                                   std::span<const std::vector<float>> spoken) const {
    const int channels = sound.isStereo ? 2 : 1;
    const std::uint32_t nameSeed = NameSeed(name);
    const SynthRepeat& rep = sound.repeat;
    const int reps = std::max(1, rep.count);
    const bool isSpoken = !sound.speech.empty() && spoken.size() == sound.speech.size();
    const auto plays = [&](const SynthVoice& v) { return !(isSpoken && v.isFallback); };

    auto frames = static_cast<std::size_t>(std::ceil(Seconds(sound, TakeFrames(spoken)) * sampleRate_)) + 1;
    std::vector<float> mix(frames * channels, 0.0f);

    Noise spread(Mix(nameSeed, 0x5EEDu));
    std::vector<float> voiceBuffer;
    float level = 1.0f;
    for (int r = 0; r < reps; ++r) {
        const double offset = r * static_cast<double>(rep.interval) + rep.jitter * spread.Unit();
        const double semis =
            sound.transpose + r * static_cast<double>(rep.pitchStep) + rep.pitchJitter * spread.Signed();
        const float gain = level * (1.0f - std::clamp(rep.gainJitter, 0.0f, 1.0f) * spread.Unit());
        level *= rep.gainStep;
        for (std::size_t i = 0; i < sound.voices.size(); ++i) {
            const SynthVoice& v = sound.voices[i];
            if (!plays(v)) continue;
            Instance instance;
            instance.pitch = static_cast<float>(std::exp2(semis / 12.0));
            // The seed depends on the voice's position and the repeat, so voices that are skipped
            // do not alter the noise of the others. Reordering voices does.
            instance.seed = Mix(nameSeed, static_cast<std::uint32_t>(i * 131 + r * 977 + 1));
            RenderVoice(v, instance, voiceBuffer);
            const auto at = static_cast<std::int64_t>(std::llround((offset + v.start) * sampleRate_));
            MixInto(voiceBuffer, v.gain * gain, v.pan, at, mix, channels);
        }
    }
    // Recordings are mixed once, centred, and take no part in the sound's repeats, transpose or
    // jitter.
    if (isSpoken) {
        for (std::size_t i = 0; i < spoken.size(); ++i) {
            const auto at = static_cast<std::int64_t>(std::llround(sound.speech[i].at * sampleRate_));
            MixInto(spoken[i], sound.speech[i].gain, 0.0f, at, mix, channels);
        }
    }
    if (sound.isLoop) {
        const auto loopFrames = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::llround(sound.LoopSeconds() * sampleRate_)));
        const std::size_t loopSamples = std::min(loopFrames, frames) * channels;
        // Whatever runs past the loop point is added back at the start: in a mono loop of 1000
        // samples, sample 1250 lands on 250. loopSamples is a multiple of the channel count, so
        // left stays left.
        for (std::size_t i = loopSamples; i < mix.size(); ++i) mix[i % loopSamples] += mix[i];
        mix.resize(loopSamples);
        frames = loopSamples / channels;
    }
    // Needs the folded buffer, as a circular echo wraps at the loop's final length. Normalizing
    // follows because echoes change the peak.
    ApplyEcho(sound.echo, mix, channels, sound.isLoop);
    if (sound.normalize) Normalize(mix, sound.peak);
    const float gain = std::clamp(sound.gain, 0.0f, 1.0f);
    if (gain != 1.0f) {
        for (float& x : mix) x *= gain;
    }
    // Loops skip the fade below, which would leave a dip at the seam on each round.
    if (sound.isLoop) return AudioClip::ToPcm(mix);
    // The tail of an echo is cut where it stops mattering; end on silence anyway.
    const auto fade = std::min<std::size_t>(frames, static_cast<std::size_t>(kEdgeFadeSeconds * sampleRate_));
    // Counts back from the end: i = 0 is the last frame and becomes exactly zero. At 44100 Hz the
    // fade covers 132 frames.
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        for (int c = 0; c < channels; ++c) mix[(frames - 1 - i) * channels + c] *= k;
    }
    return AudioClip::ToPcm(mix);
}

}  // namespace engine
