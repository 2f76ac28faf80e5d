#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundDef.hpp"
#include "engine/audio/SpeechLine.hpp"

namespace engine {

// The spoken lines the build recorded, one WAV per line beside a text file that
// says what was spoken and how. A recording counts only while that text still
// matches the line, so an edited line falls back to its stand-in until the next
// build records it again.
//
//   <dir>/<sound>-<n>.wav   the recording of line n of the sound
//   <dir>/<sound>-<n>.txt   "<voice> <pitch> <speed> <text>"
class SpeechRecordings {
public:
    // "<sound>-<n>"; empty for a sound name that is not plain letters, digits and _.
    [[nodiscard]] static std::string FileStem(const std::string& soundName, std::size_t line);
    [[nodiscard]] static std::string Signature(const SpeechLine& line);

    // Every line's recording, trimmed of the silence around it, mono at
    // `sampleRate`; empty when any one is missing, stale or unreadable.
    [[nodiscard]] static std::vector<std::vector<float>> Load(const std::filesystem::path& dir,
                                                              const std::string& soundName,
                                                              const SoundDef& sound, int sampleRate);
    // How many frames each of Load's recordings has, read from the files without
    // resampling them: what a run that only keeps time needs.
    [[nodiscard]] static std::vector<std::size_t> Measure(const std::filesystem::path& dir,
                                                          const std::string& soundName, const SoundDef& sound,
                                                          int sampleRate);

    // Cuts leading and trailing near-silence, keeping a few milliseconds either side.
    static void TrimSilence(std::vector<float>& samples, int sampleRate);
};

}  // namespace engine
