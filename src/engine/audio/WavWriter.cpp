/*
 * Writes a clip's samples through libsndfile and reports the first failure as text.
 */
#include "engine/audio/WavWriter.hpp"

#include <sndfile.h>

#include "engine/audio/AudioClip.hpp"

namespace engine {

std::string WavWriter::Write(const AudioClip& clip, const std::filesystem::path& path) {
    SF_INFO info{};
    info.samplerate = clip.sampleRate();
    info.channels = clip.channels();
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return "cannot create " + path.string() + ": " + sf_strerror(nullptr);
    const std::span<const std::int16_t> samples = clip.samples();
    // Counts single samples across all channels, not frames, so the result is compared with
    // samples.size().
    const auto written = sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    std::string error;
    if (written != static_cast<sf_count_t>(samples.size()))
        error = "cannot write " + path.string() + ": " + sf_strerror(file);
    // The close runs even after a failed write, but its own failure does not replace the earlier
    // message.
    if (sf_close(file) != 0 && error.empty()) error = "cannot finish " + path.string();
    return error;
}

}  // namespace engine
