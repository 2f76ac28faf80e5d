#pragma once

#include <cstddef>
#include <filesystem>
#include <future>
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
//
// The themes are the longest work by far. A bank built with the music in the
// background is ready with its effects at once and takes each theme in when its
// thread has finished and Poll (main thread) sees it; until then Get gives nothing
// for that theme.
class SoundBank {
public:
    enum class Music { Now, InBackground };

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
                                                const std::filesystem::path& speechDir = {},
                                                Music music = Music::Now);
    [[nodiscard]] static Result<SoundBank> Parse(std::string_view text, const std::string& fileName,
                                                 int sampleRate = AudioDevice::kSampleRate);
    // Synthesises every clip, the themes on worker threads alongside the effects.
    [[nodiscard]] static SoundBank Build(const SoundBankDef& def, int sampleRate = AudioDevice::kSampleRate,
                                         const std::filesystem::path& speechDir = {},
                                         Music music = Music::Now);

    // Takes in the themes finished since the last call, handing them to `device`
    // when given; true when any came in.
    bool Poll(AudioDevice* device = nullptr);
    // Blocks until every theme is in.
    void WaitForMusic(AudioDevice* device = nullptr);
    [[nodiscard]] bool isComplete() const { return pending_.empty(); }
    // Changes whenever clips come in, so holders of looked-up clips know to look again.
    [[nodiscard]] int generation() const { return generation_; }

    // nullptr when there is no clip of that name.
    [[nodiscard]] const AudioClip* Get(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const { return Get(name) != nullptr; }
    [[nodiscard]] bool IsMusic(std::string_view name) const;
    // Empty for an unknown group; a theme still on its way is nullptr in it.
    [[nodiscard]] std::span<const AudioClip* const> Group(std::string_view name) const;
    // Sorted.
    [[nodiscard]] std::vector<std::string_view> Names() const;
    [[nodiscard]] std::vector<std::string_view> GroupNames() const;
    [[nodiscard]] std::size_t size() const { return clips_.size(); }
    // How many sounds speak their recorded lines (the rest of the speaking ones use stand-ins).
    [[nodiscard]] int spokenCount() const { return spokenCount_; }

    // Hands every clip to the device now, so the first play of each does not allocate
    // (themes that come in later are handed over by Poll).
    void Prepare(AudioDevice& device) const;

private:
    struct Entry {
        std::unique_ptr<AudioClip> clip;
        bool isMusic = false;
    };
    std::vector<Entry> clips_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::map<std::string, std::vector<const AudioClip*>, std::less<>> groups_;
    std::map<std::string, std::vector<std::string>, std::less<>> groupNames_;
    struct Pending {
        std::size_t entry = 0;
        std::future<std::unique_ptr<AudioClip>> job;
    };
    std::vector<Pending> pending_;
    int spokenCount_ = 0;
    int generation_ = 0;

    void Adopt(Pending& pending, AudioDevice* device);
    void ResolveGroups();
};

}  // namespace engine
