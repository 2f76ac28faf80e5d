#pragma once

#include <filesystem>
#include <string>

namespace engine {

class AudioClip;

// Writes a clip as a 16-bit PCM WAV file, for listening to synthesised sounds
// outside the game.
class WavWriter {
public:
    // Empty on success, otherwise why the file could not be written.
    [[nodiscard]] static std::string Write(const AudioClip& clip, const std::filesystem::path& path);
};

}  // namespace engine
