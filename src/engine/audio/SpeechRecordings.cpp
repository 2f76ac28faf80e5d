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
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    const auto margin = static_cast<std::ptrdiff_t>(0.005 * sampleRate);
    const auto begin = samples.begin() + std::max<std::ptrdiff_t>(0, (first - samples.begin()) - margin);
    const auto end = last + std::min<std::ptrdiff_t>(samples.end() - last, margin);
    std::vector<float> trimmed(begin, end);
    // Short fades so a cut never clicks.
    const std::size_t fade =
        std::min<std::size_t>(trimmed.size() / 2, static_cast<std::size_t>(0.004 * sampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        trimmed[i] *= k;
        trimmed[trimmed.size() - 1 - i] *= k;
    }
    samples = std::move(trimmed);
}

std::vector<std::vector<float>> SpeechRecordings::Load(const std::filesystem::path& dir,
                                                       const std::string& soundName, const SoundDef& sound,
                                                       int sampleRate) {
    std::vector<std::vector<float>> takes;
    if (dir.empty() || sound.speech.empty()) return takes;
    for (std::size_t i = 0; i < sound.speech.size(); ++i) {
        const std::string stem = FileStem(soundName, i);
        if (stem.empty()) return {};
        std::ifstream signatureFile(dir / (stem + ".txt"));
        std::string signature;
        if (!signatureFile || !std::getline(signatureFile, signature)) return {};
        if (!signature.empty() && signature.back() == '\r') signature.pop_back();
        if (signature != Signature(sound.speech[i])) return {};
        Result<std::vector<float>> wav = WavReader::ReadMono(dir / (stem + ".wav"), sampleRate);
        if (!wav) return {};
        std::vector<float> take = std::move(wav).value();
        TrimSilence(take, sampleRate);
        if (take.empty()) return {};
        takes.push_back(std::move(take));
    }
    return takes;
}

}  // namespace engine
