/*
 * Decodes sound files through libsndfile into mono floats and, when asked, converts their rate
 * with libsamplerate. Disk paths and byte buffers differ only in how the file is opened; both then
 * go through ReadOpen, which takes ownership of the open file, checks its header, folds the
 * channels and resamples. Failures come back as a ContentError carrying the file's name. The
 * length after resampling comes from one shared formula, so callers can work it out beforehand.
 */
#include "engine/audio/WavReader.hpp"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// A spoken line is a few seconds; anything far longer is not one of ours.
constexpr sf_count_t kMaxFrames = sf_count_t{10} * 60 * 192000;

// unique_ptr skips its deleter for null, so sf_close is not called for a file that failed to open.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// libsndfile reads from memory through these.
struct MemoryFile {
    // Borrowed: the vector must outlive the SNDFILE that reads through it.
    const std::vector<unsigned char>* bytes = nullptr;
    sf_count_t at = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes->size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto* m = static_cast<MemoryFile*>(self);
        const sf_count_t size = Length(self);
        sf_count_t to = offset;
        if (whence == SEEK_CUR) to = m->at + offset;
        if (whence == SEEK_END) to = size + offset;
        // Keeps `at` within 0..size. Read depends on this, both for its pointer arithmetic and
        // because std::clamp needs an upper bound that is not below the lower one.
        m->at = std::clamp<sf_count_t>(to, 0, size);
        return m->at;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto* m = static_cast<MemoryFile*>(self);
        // A request past the end is cut short: with 10 bytes left, asking for 64 copies 10, and
        // the next call returns 0.
        const sf_count_t n = std::clamp<sf_count_t>(count, 0, Length(self) - m->at);
        if (n > 0) std::memcpy(out, m->bytes->data() + m->at, static_cast<std::size_t>(n));
        m->at += n;
        return n;
    }
    // The files are opened for reading only, so this accepts no bytes.
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->at; }
};

// libsamplerate's medium sinc converter: the band kept is about what a speech
// synthesiser puts there, and it adds no mirrored hiss when speech is upsampled.
Result<std::vector<float>> Resample(std::vector<float> in, int from, int to, const std::string& fileName) {
    if (from == to || in.empty() || from <= 0 || to <= 0) return in;
    const double ratio = static_cast<double>(to) / from;
    // Rounded up with 16 frames to spare, so the converter has room for its last frames. 1000
    // frames from 44100 to 48000 Hz make 1088.4, so 1105 are reserved, and the resize below leaves
    // 1088.
    std::vector<float> out(static_cast<std::size_t>(std::ceil(static_cast<double>(in.size()) * ratio)) + 16);
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = static_cast<long>(in.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    // The last argument is the channel count; the samples are already mono here.
    if (const int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1); error != 0)
        return ContentError{fileName, "", std::string("could not be resampled: ") + src_strerror(error)};
    // The converter's own count wanders by a frame or two with the filter's delay; the
    // length is fixed by the rates alone, so it can be known without resampling.
    out.resize(WavReader::ResampledFrames(in.size(), from, to), 0.0f);
    return out;
}

// Mono at the file's own rate; `sampleRate` below 1 keeps it.
Result<std::vector<float>> ReadOpen(SNDFILE* opened, const SF_INFO& info, const std::string& fileName,
                                    int sampleRate) {
    // Takes ownership before the checks, so each early return below closes the file.
    const SndfileHandle file(opened);
    const auto fail = [&](const std::string& why) { return ContentError{fileName, "", why}; };
    // Reached with null from ParseMono; the path readers report a failed open themselves. Given
    // null, sf_strerror describes the last failed open.
    if (file == nullptr)
        return fail(std::string("is not a sound file that can be read (") + sf_strerror(nullptr) + ")");
    if (info.channels < 1 || info.channels > 2)
        return fail("has " + std::to_string(info.channels) + " channels; 1 or 2 are read");
    if (info.samplerate < 4000 || info.samplerate > 192000)
        return fail("has an unusable sample rate of " + std::to_string(info.samplerate));
    if (info.frames <= 0) return fail("has no sound data");
    // The limit is 115,200,000 frames: ten minutes at 192000 Hz, or 40 at 48000 Hz. It bounds the
    // allocation that follows.
    if (info.frames > kMaxFrames) return fail("too long for a spoken line");

    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * info.channels);
    // Counts frames, not single samples, and may deliver fewer than the header announced; mono is
    // sized by what arrived.
    const sf_count_t frames = sf_readf_float(file.get(), interleaved.data(), info.frames);
    if (frames <= 0) return fail(std::string("could not be read: ") + sf_strerror(file.get()));
    std::vector<float> mono(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < info.channels; ++c) sum += interleaved[i * info.channels + c];
        // The average, not the sum, so two full-scale channels do not exceed full scale: 0.8 and
        // 0.6 give 0.7.
        mono[i] = sum / static_cast<float>(info.channels);
    }
    if (sampleRate < 1) return mono;
    return Resample(std::move(mono), info.samplerate, sampleRate, fileName);
}

}  // namespace

Result<std::vector<float>> WavReader::ReadMono(const std::filesystem::path& path, int sampleRate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return ContentError{path.string(), "", std::string("cannot be read: ") + sf_strerror(nullptr)};
    }
    return ReadOpen(file, info, path.string(), sampleRate);
}

Result<std::vector<float>> WavReader::ReadMonoAsRecorded(const std::filesystem::path& path,
                                                         int& recordedRate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return ContentError{path.string(), "", std::string("cannot be read: ") + sf_strerror(nullptr)};
    }
    // Set before ReadOpen checks the file, so it is written even when that fails; a failed open
    // leaves it untouched.
    recordedRate = info.samplerate;
    return ReadOpen(file, info, path.string(), 0);
}

std::size_t WavReader::ResampledFrames(std::size_t frames, int from, int to) {
    // Mirrors the cases in which Resample hands its input back, so the two agree on the length.
    if (from == to || from <= 0 || to <= 0) return frames;
    return static_cast<std::size_t>(std::llround(static_cast<double>(frames) * to / from));
}

Result<std::vector<float>> WavReader::Resample(std::vector<float> samples, int from, int to,
                                               const std::string& fileName) {
    // The qualifier selects the free function above; a bare Resample would find this member and
    // recurse.
    return engine::Resample(std::move(samples), from, to, fileName);
}

Result<std::vector<float>> WavReader::ParseMono(const std::vector<unsigned char>& bytes,
                                                const std::string& fileName, int sampleRate) {
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    // Lives on this stack frame, which is enough because ReadOpen closes the file before it
    // returns.
    MemoryFile memory{&bytes, 0};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    return ReadOpen(file, info, fileName, sampleRate);
}

}  // namespace engine
