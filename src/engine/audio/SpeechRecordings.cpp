/*
 * Finds the recordings of a sound's spoken lines and prepares them for mixing. ReadTakes does the
 * shared work: it names the files, compares the stored signature with the line, reads the WAV and
 * trims it. Load then resamples the takes, while Measure works out their resampled lengths. A
 * sound gets a recording for each of its lines or none at all.
 */
#include "engine/audio/SpeechRecordings.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/WavReader.hpp"

namespace engine {

std::string SpeechRecordings::FileStem(const std::string& soundName, std::size_t line) {
    const bool isPlain = !soundName.empty() && soundName.size() <= 64 &&
                         std::all_of(soundName.begin(), soundName.end(), [](char c) {
                             return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
                         });
    return isPlain ? soundName + "-" + std::to_string(line) : std::string();
}

// Has to match the text file beside the recording character for character, for example
// "en-us+announcer 40 150 Ready". Changing the format makes existing recordings stale.
std::string SpeechRecordings::Signature(const SpeechLine& line) {
    return line.voice + " " + std::to_string(line.pitch) + " " + std::to_string(line.speed) + " " + line.text;
}

void SpeechRecordings::TrimSilence(std::vector<float>& samples, int sampleRate) {
    constexpr float kFloor = 0.01f;
    const auto loud = [](float x) { return std::abs(x) > kFloor; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) {
        samples.clear();
        return;
    }
    // The base of a reverse iterator is one past the element it refers to, so this is already an
    // exclusive end.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    const auto margin = static_cast<std::ptrdiff_t>(0.005 * sampleRate);
    // The margin is clamped at both ends of the recording. At 22050 Hz it is 110 samples, or fewer
    // if the sound starts sooner than that.
    const auto begin = samples.begin() + std::max<std::ptrdiff_t>(0, (first - samples.begin()) - margin);
    const auto end = last + std::min<std::ptrdiff_t>(samples.end() - last, margin);
    std::vector<float> trimmed(begin, end);
    // Short fades so a cut never clicks.
    const std::size_t fade =
        std::min<std::size_t>(trimmed.size() / 2, static_cast<std::size_t>(0.004 * sampleRate));
    // The fade is at most half the length, so the two ramps never overlap. The first and last
    // samples become 0, and a fade of 0 skips the loop and its division.
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        trimmed[i] *= k;
        trimmed[trimmed.size() - 1 - i] *= k;
    }
    samples = std::move(trimmed);
}

namespace {

// Each line's recording as recorded, trimmed at its own rate; empty when any one is missing,
// stale or unreadable. Trimming before resampling makes the length known from the file alone.
struct Take {
    std::vector<float> samples;
    int rate = 0;
};

// Takes come back in line order, one per line, so an index into the result is also an index into
// sound.speech.
std::vector<Take> ReadTakes(const std::filesystem::path& dir, const std::string& soundName,
                            const SoundDef& sound) {
    std::vector<Take> takes;
    if (dir.empty() || sound.speech.empty()) return takes;
    for (std::size_t i = 0; i < sound.speech.size(); ++i) {
        const std::string stem = SpeechRecordings::FileStem(soundName, i);
        if (stem.empty()) return {};
        std::ifstream signatureFile(dir / (stem + ".txt"));
        std::string signature;
        if (!signatureFile || !std::getline(signatureFile, signature)) return {};
        // getline removes the newline but leaves the carriage return of a file with Windows line
        // endings, which would make the signatures differ.
        if (!signature.empty() && signature.back() == '\r') signature.pop_back();
        if (signature != SpeechRecordings::Signature(sound.speech[i])) return {};
        Take take;
        Result<std::vector<float>> wav = WavReader::ReadMonoAsRecorded(dir / (stem + ".wav"), take.rate);
        if (!wav) return {};
        take.samples = std::move(wav).value();
        // Trimming can leave nothing of a silent recording, which then counts as unusable.
        SpeechRecordings::TrimSilence(take.samples, take.rate);
        if (take.samples.empty()) return {};
        takes.push_back(std::move(take));
    }
    return takes;
}

}  // namespace

std::vector<std::vector<float>> SpeechRecordings::Load(const std::filesystem::path& dir,
                                                       const std::string& soundName, const SoundDef& sound,
                                                       int sampleRate) {
    std::vector<std::vector<float>> out;
    for (Take& take : ReadTakes(dir, soundName, sound)) {
        Result<std::vector<float>> at =
            WavReader::Resample(std::move(take.samples), take.rate, sampleRate, soundName);
        // One failed line drops the recordings already converted, keeping the rule of all lines or
        // none.
        if (!at || at.value().empty()) return {};
        out.push_back(std::move(at).value());
    }
    return out;
}

std::vector<std::size_t> SpeechRecordings::Measure(const std::filesystem::path& dir,
                                                   const std::string& soundName, const SoundDef& sound,
                                                   int sampleRate) {
    std::vector<std::size_t> frames;
    // Starts from the same trimmed takes as Load, so the counts agree as long as ResampledFrames
    // follows the same rounding as Resample.
    for (const Take& take : ReadTakes(dir, soundName, sound))
        frames.push_back(WavReader::ResampledFrames(take.samples.size(), take.rate, sampleRate));
    return frames;
}

}  // namespace engine
