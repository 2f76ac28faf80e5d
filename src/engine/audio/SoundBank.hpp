#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/SoundBankDef.hpp"
#include "engine/content/Result.hpp"

namespace engine {

// Every clip of the game by name, synthesised from the sound file at start-up,
// plus named lists of clips (the coin pickups, the kill-streak stings...).
// Clips live as long as the bank and never move, so pointers to them stay good.
class SoundBank {
public:
    SoundBank() = default;
    SoundBank(SoundBank&&) noexcept = default;
    SoundBank& operator=(SoundBank&&) noexcept = default;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The file's first problem comes back as the error; nothing is synthesised then.
    // `speechDir` holds the build's recordings of spoken lines (see
    // SpeechRecordings); without it, or without a recording, the stand-ins play.
    [[nodiscard]] static Result<SoundBank> Load(const std::filesystem::path& path,
                                                int sampleRate = AudioDevice::kSampleRate,
                                                const std::filesystem::path& speechDir = {});
    [[nodiscard]] static Result<SoundBank> Parse(std::string_view text, const std::string& fileName,
                                                 int sampleRate = AudioDevice::kSampleRate);
    // Synthesises every clip, the themes on worker threads alongside the effects.
    [[nodiscard]] static SoundBank Build(const SoundBankDef& def, int sampleRate = AudioDevice::kSampleRate,
                                         const std::filesystem::path& speechDir = {});

    // nullptr when there is no clip of that name.
    [[nodiscard]] const AudioClip* Get(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const { return Get(name) != nullptr; }
    [[nodiscard]] bool IsMusic(std::string_view name) const;
    // Empty for an unknown group.
    [[nodiscard]] std::span<const AudioClip* const> Group(std::string_view name) const;
    // Sorted.
    [[nodiscard]] std::vector<std::string_view> Names() const;
    [[nodiscard]] std::vector<std::string_view> GroupNames() const;
    [[nodiscard]] std::size_t size() const { return clips_.size(); }
    // How many sounds speak their recorded lines (the rest of the speaking ones use stand-ins).
    [[nodiscard]] int spokenCount() const { return spokenCount_; }

    // Hands every clip to the device now, so the first play of each does not allocate.
    void Prepare(AudioDevice& device) const;

private:
    struct Entry {
        std::unique_ptr<AudioClip> clip;
        bool isMusic = false;
    };
    std::vector<Entry> clips_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::map<std::string, std::vector<const AudioClip*>, std::less<>> groups_;
    int spokenCount_ = 0;
};

}  // namespace engine
