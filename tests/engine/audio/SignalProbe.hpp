#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine::test {

// Numbers read off a clip, for checking that a sound does what it says.
class SignalProbe {
public:
    explicit SignalProbe(const AudioClip& clip, int channel = 0) : clip_(clip), channel_(channel) {}

    [[nodiscard]] int Frame(double seconds) const {
        return std::clamp(static_cast<int>(std::lround(seconds * clip_.sampleRate())), 0, clip_.frameCount());
    }

    // Largest |sample| in [from, to) seconds.
    [[nodiscard]] float Peak(double from, double to) const {
        float peak = 0.0f;
        for (int i = Frame(from); i < Frame(to); ++i)
            peak = std::max(peak, std::abs(clip_.Sample(i, channel_)));
        return peak;
    }
    [[nodiscard]] float Peak() const { return Peak(0.0, clip_.duration()); }

    [[nodiscard]] double Rms(double from, double to) const {
        double sum = 0.0;
        const int a = Frame(from);
        const int b = Frame(to);
        for (int i = a; i < b; ++i)
            sum += static_cast<double>(clip_.Sample(i, channel_)) * clip_.Sample(i, channel_);
        return b > a ? std::sqrt(sum / (b - a)) : 0.0;
    }

    // Frequency of a clean tone in [from, to), from its sign changes.
    [[nodiscard]] double ZeroCrossingHz(double from, double to) const {
        int crossings = 0;
        bool wasNegative = clip_.Sample(Frame(from), channel_) < 0.0f;
        for (int i = Frame(from) + 1; i < Frame(to); ++i) {
            const bool isNegative = clip_.Sample(i, channel_) < 0.0f;
            if (isNegative != wasNegative) ++crossings;
            wasNegative = isNegative;
        }
        return crossings / 2.0 / (to - from);
    }

    // Fundamental of [from, to) by autocorrelation, searched between minHz and
    // maxHz: the shortest lag that matches the signal about as well as the best.
    [[nodiscard]] double PitchHz(double from, double to, double minHz, double maxHz) const {
        const int a = Frame(from);
        const int b = Frame(to);
        const int shortest = static_cast<int>(clip_.sampleRate() / maxHz);
        const int longest = static_cast<int>(clip_.sampleRate() / minHz);
        std::vector<double> score(static_cast<std::size_t>(longest + 1), 0.0);
        double best = 0.0;
        for (int lag = shortest; lag <= longest; ++lag) {
            double sum = 0.0;
            double energy = 0.0;
            for (int i = a; i + lag < b; ++i) {
                sum += static_cast<double>(clip_.Sample(i, channel_)) * clip_.Sample(i + lag, channel_);
                energy += static_cast<double>(clip_.Sample(i, channel_)) * clip_.Sample(i, channel_);
            }
            score[lag] = energy > 0.0 ? sum / energy : 0.0;
            best = std::max(best, score[lag]);
        }
        for (int lag = shortest; lag <= longest; ++lag) {
            const bool isPeak =
                score[lag] >= score[lag - 1] && (lag == longest || score[lag] >= score[lag + 1]);
            if (isPeak && score[lag] >= 0.9 * best) return static_cast<double>(clip_.sampleRate()) / lag;
        }
        return 0.0;
    }

    // Seconds at which the sound rises above `threshold` after at least
    // `quietGap` seconds below it (the first onset needs no gap).
    [[nodiscard]] std::vector<double> Onsets(float threshold, double quietGap) const {
        std::vector<double> onsets;
        const int gap = Frame(quietGap);
        int quiet = gap;
        for (int i = 0; i < clip_.frameCount(); ++i) {
            if (std::abs(clip_.Sample(i, channel_)) >= threshold) {
                if (quiet >= gap) onsets.push_back(static_cast<double>(i) / clip_.sampleRate());
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        return onsets;
    }

private:
    const AudioClip& clip_;
    int channel_;
};

}  // namespace engine::test
