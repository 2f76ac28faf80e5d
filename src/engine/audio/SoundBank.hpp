#pragma once

#include <atomic>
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

// Every clip of the game by name, made from the sound file's recipes, plus named
// lists of clips (the coin pickups, the kill-streak stings...). Clips live as long
// as the bank and never move, so pointers to them stay good.
//
// When the samples are made depends on `Music`:
// - Now: every clip while the bank is built (tools that look at all of them).
// - InBackground (a game with speakers): the effects while the bank is built; a
//   theme on a worker thread when it is first wanted (Want), taken in by Poll on
//   the main thread. Only the theme wanted last is kept: the six together would
//   outweigh everything else the game holds. Until a theme is in, Get gives nothing
//   for it. Given the names of the effects wanted from the start (`startup`), only
//   those are made while the bank is built, and the rest on worker threads once
//   WantEffects is called (a game's menus play a handful of sounds, its races the
//   rest). Get hands those out at once: one played before it is made is made there
//   and then.
// - OnDemand (no speakers: headless runs, --mute): nothing while the bank is built;
//   a clip is made the first time its samples are read, which a device that only
//   keeps time never does. Lengths are known without making anything, except for
//   sounds that speak a recorded line, whose length is the recording's.
class SoundBank {
public:
    enum class Music { Now, InBackground, OnDemand };

    SoundBank();
    ~SoundBank();
    SoundBank(SoundBank&&) noexcept;
    SoundBank& operator=(SoundBank&&) noexcept;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The file's first problem comes back as the error; nothing is synthesised then.
    // `speechDir` holds the build's recordings of spoken lines (see
    // SpeechRecordings); without it, or without a recording, the stand-ins play.
    [[nodiscard]] static Result<SoundBank> Load(const std::filesystem::path& path,
                                                int sampleRate = AudioDevice::kSampleRate,
                                                const std::filesystem::path& speechDir = {},
                                                Music music = Music::Now,
                                                std::span<const std::string_view> startup = {});
    [[nodiscard]] static Result<SoundBank> Parse(std::string_view text, const std::string& fileName,
                                                 int sampleRate = AudioDevice::kSampleRate);
    // Makes the clips as `music` says, spreading the work over a few threads.
    [[nodiscard]] static SoundBank Build(const SoundBankDef& def, int sampleRate = AudioDevice::kSampleRate,
                                         const std::filesystem::path& speechDir = {},
                                         Music music = Music::Now,
                                         std::span<const std::string_view> startup = {});

    // InBackground: starts making the theme `name` unless it is in or on its way,
    // and lets go of every other theme that is in (what still plays keeps sounding).
    // Elsewhere, and for names that are not themes, nothing happens.
    void Want(std::string_view name);
    // InBackground: starts making the effects left out of the start-up group, unless
    // they are made or on their way. Elsewhere nothing happens.
    void WantEffects();
    // Takes in the themes and effects finished since the last call, handing them to
    // `device` when given; true when any came in.
    bool Poll(AudioDevice* device = nullptr);
    // Blocks until every theme and effect on its way is in.
    void WaitForMusic(AudioDevice* device = nullptr);
    [[nodiscard]] bool isComplete() const { return pending_.empty() && !effectsJob_.valid(); }
    // Effects that wait for WantEffects (none once it has been called and polled).
    [[nodiscard]] std::size_t waitingEffectCount() const { return waiting_.size(); }
    // Changes whenever clips come in or are let go, so holders of looked-up clips
    // know to look again.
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
    // How many sounds speak their recorded lines (the rest of the speaking ones use
    // stand-ins); with OnDemand, of those made so far.
    [[nodiscard]] int spokenCount() const;

    // Hands every clip to the device now, so the first play of each does not allocate
    // (themes that come in later are handed over by Poll). A device that makes sound
    // makes what it is handed; a sound that speaks a recorded line and is made on
    // demand is made when it first plays, as its length is the recording's.
    void Prepare(AudioDevice& device) const;

private:
    struct Entry {
        std::unique_ptr<AudioClip> clip;
        bool isMusic = false;
        bool isIn = true;  // Get hands it out
    };
    struct Pending {
        std::size_t entry = 0;
        std::future<void> job;
    };
    std::vector<Entry> clips_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::map<std::string, std::vector<const AudioClip*>, std::less<>> groups_;
    std::map<std::string, std::vector<std::string>, std::less<>> groupNames_;
    std::vector<Pending> pending_;
    std::vector<std::size_t> waiting_;  // effects made once wanted, by entry
    std::future<void> effectsJob_;
    std::shared_ptr<std::atomic<int>> spoken_;
    std::size_t wanted_ = static_cast<std::size_t>(-1);
    Music music_ = Music::Now;
    int generation_ = 0;

    void Adopt(Pending& pending, AudioDevice* device);
    void AdoptEffects(AudioDevice* device);
    [[nodiscard]] bool IsWaiting(std::size_t entry) const;
    void ResolveGroups();
};

}  // namespace engine
