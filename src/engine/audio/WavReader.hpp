#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Result.hpp"

namespace engine {

// Reads the sound files speech synthesisers write (WAV, and whatever else libsndfile
// reads) as mono floats at the rate the game plays at.
class WavReader {
public:
    // Stereo is folded to mono; other rates are resampled. An error names the file
    // and what is wrong with it.
    [[nodiscard]] static Result<std::vector<float>> ReadMono(const std::filesystem::path& path,
                                                             int sampleRate);
    [[nodiscard]] static Result<std::vector<float>> ParseMono(const std::vector<unsigned char>& bytes,
                                                              const std::string& fileName, int sampleRate);

    // Mono at the rate the file was recorded at (the rate is written to `recordedRate`).
    [[nodiscard]] static Result<std::vector<float>> ReadMonoAsRecorded(const std::filesystem::path& path,
                                                                       int& recordedRate);
    // How many frames `frames` at `from` come to at `to`: what Resample makes.
    [[nodiscard]] static std::size_t ResampledFrames(std::size_t frames, int from, int to);
    // From rate `from` to `to`, exactly ResampledFrames long, so that a length can be
    // known without resampling.
    [[nodiscard]] static Result<std::vector<float>> Resample(std::vector<float> samples, int from, int to,
                                                             const std::string& fileName);
};

}  // namespace engine
