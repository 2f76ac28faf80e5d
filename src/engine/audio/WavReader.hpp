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
};

}  // namespace engine
