#include "engine/audio/WavReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace engine {

namespace {

constexpr std::size_t kMaxBytes = 64u << 20;  // a spoken line is a few hundred kilobytes

std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Windowed-sinc interpolation, low-passed below the lower of the two Nyquist rates so
// that upsampled speech gains no mirrored hiss above the recording's own band. The
// kernel is tabled for a few hundred sub-sample phases rather than worked out for
// every output sample.
std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    constexpr int kTaps = 12;     // input samples each side, at the input's own rate
    constexpr int kPhases = 256;  // sub-sample positions tabled
    const double ratio = static_cast<double>(to) / from;
    const double cutoff = 0.95 * std::min(1.0, ratio);  // of the input's Nyquist rate
    const int reach = static_cast<int>(std::ceil(kTaps / cutoff));
    const int width = 2 * reach;
    const auto sinc = [](double x) {
        return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    };
    // table[p * width + j]: weight of input sample (floor(x) - reach + 1 + j) for a
    // position x whose fraction is p / kPhases.
    std::vector<float> table(static_cast<std::size_t>((kPhases + 1) * width));
    for (int p = 0; p <= kPhases; ++p) {
        const double frac = static_cast<double>(p) / kPhases;
        for (int j = 0; j < width; ++j) {
            const double d = frac + reach - 1 - j;                              // x - k
            const double window = std::abs(d) < reach ? sinc(d / reach) : 0.0;  // Lanczos
            table[static_cast<std::size_t>(p * width + j)] =
                static_cast<float>(cutoff * sinc(cutoff * d) * window);
        }
    }
    const double step = 1.0 / ratio;
    const auto frames = static_cast<std::size_t>(std::floor((in.size() - 1) * ratio)) + 1;
    const auto last = static_cast<std::ptrdiff_t>(in.size()) - 1;
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) * step;
        const auto base = static_cast<std::ptrdiff_t>(std::floor(x));
        const auto phase = static_cast<int>(std::lround((x - static_cast<double>(base)) * kPhases));
        const float* weights = &table[static_cast<std::size_t>(phase * width)];
        float sum = 0.0f;
        for (int j = 0; j < width; ++j) {
            const std::ptrdiff_t k = base - reach + 1 + j;
            if (k >= 0 && k <= last) sum += in[static_cast<std::size_t>(k)] * weights[j];
        }
        out[i] = sum;
    }
    return out;
}

}  // namespace

Result<std::vector<float>> WavReader::ReadMono(const std::filesystem::path& path, int sampleRate) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return ContentError{path.string(), "", "cannot be opened"};
    std::vector<unsigned char> bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > kMaxBytes)
        return ContentError{path.string(), "", "too large for a sound file"};
    file.seekg(0);
    bytes.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!file) return ContentError{path.string(), "", "could not be read"};
    return ParseMono(bytes, path.string(), sampleRate);
}

Result<std::vector<float>> WavReader::ParseMono(const std::vector<unsigned char>& bytes,
                                                const std::string& fileName, int sampleRate) {
    const auto fail = [&](const std::string& why) { return ContentError{fileName, "", why}; };
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return fail("not a WAV file");
    int channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataBytes = 0;
    // Chunks follow one another; speech tools sometimes write a data size of
    // "unknown" (all ones) when they stream, so it is clamped to what is there.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t length = std::min<std::size_t>(U32(&bytes[at + 4]), bytes.size() - at - 8);
        const unsigned char* body = &bytes[at + 8];
        if (id == "fmt ") {
            if (length < 16) return fail("its format chunk is cut short");
            if (U16(body) != 1)
                return fail("only plain PCM is read, not format " + std::to_string(U16(body)));
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
        } else if (id == "data") {
            data = body;
            dataBytes = length;
            break;
        }
        at += 8 + length + (length & 1);
    }
    if (channels == 0) return fail("has no format chunk");
    if (data == nullptr) return fail("has no sound data");
    if (channels < 1 || channels > 2)
        return fail("has " + std::to_string(channels) + " channels; 1 or 2 are read");
    if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples are not read; 8 or 16 are");
    if (rate < 4000 || rate > 192000) return fail("has an unusable sample rate of " + std::to_string(rate));

    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    const std::size_t frames = dataBytes / frameBytes;
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* s = data + i * frameBytes + static_cast<std::size_t>(c) * (bits / 8);
            sum += bits == 8 ? (static_cast<float>(s[0]) - 128.0f) / 128.0f
                             : static_cast<float>(static_cast<std::int16_t>(U16(s))) / 32768.0f;
        }
        mono[i] = sum / static_cast<float>(channels);
    }
    return Resample(mono, rate, sampleRate);
}

}  // namespace engine
