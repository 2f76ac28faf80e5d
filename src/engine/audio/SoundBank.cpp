/*
 * Turns a sound definition into named clips, makes their samples during the build, on worker
 * threads or on first use, and answers lookups by name and group. Loading and parsing both end in
 * Build, which fills the clip list, indexes it by name and resolves the groups. In background
 * mode, requests start jobs that only make samples; Poll or WaitForMusic then takes the results in
 * on the calling thread. The bank's own state has no lock, so those calls belong on one thread.
 * Groups cache raw clip pointers and are resolved again when themes come in or leave.
 */
#include "engine/audio/SoundBank.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/ClipSynth.hpp"
#include "engine/audio/MusicSequencer.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/audio/SpeechRecordings.hpp"
#include "engine/content/JsonLoad.hpp"

namespace engine {

namespace {

// Synthesis leaves its scratch buffers in the allocator's per-thread arenas; hand
// the free pages back rather than keep tens of megabytes nobody uses.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The render function can run long after the definition is gone, so it captures all it needs by
// value. Sounds that cannot speak get their frame count here; the others get a second function
// that finds it on demand.
AudioClip EffectRecipe(const SoundBankDef::NamedSound& s, int sampleRate,
                       const std::filesystem::path& speechDir, std::shared_ptr<std::atomic<int>> spoken) {
    // A sound that may speak is as long as its recordings, known once they are read.
    const bool maySpeak = !s.sound.speech.empty() && !speechDir.empty();
    auto render = [name = s.name, sound = s.sound, sampleRate, speechDir, spoken] {
        const std::vector<std::vector<float>> takes =
            SpeechRecordings::Load(speechDir, name, sound, sampleRate);
        // Counts sounds, not takes: one with three takes adds 1. Several workers may render at
        // once, hence the atomic.
        if (!takes.empty()) spoken->fetch_add(1);
        return ClipSynth(sampleRate).RenderSamples(name, sound, takes);
    };
    const int channels = s.sound.isStereo ? 2 : 1;
    if (!maySpeak)
        return AudioClip(s.name, sampleRate, channels, ClipSynth(sampleRate).FrameCount(s.sound), render);
    // Reading the recordings tells the length; resampling and mixing them waits for a player.
    auto measure = [name = s.name, sound = s.sound, sampleRate, speechDir] {
        const std::vector<std::size_t> takes = SpeechRecordings::Measure(speechDir, name, sound, sampleRate);
        return ClipSynth(sampleRate).FrameCountOfTakes(sound, takes);
    };
    return AudioClip(s.name, sampleRate, channels, std::move(measure), std::move(render));
}

// Every clip is independent and rendering is deterministic, so the work is spread
// over threads. Each clip makes its own samples under its own lock.
void MakeSamples(std::span<const AudioClip* const> work, std::size_t threads) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        // Each worker claims an index in one atomic step, so no clip is taken twice. With 3 clips
        // and 2 threads, indexes 3 and 4 end the two loops.
        for (std::size_t i = next++; i < work.size(); i = next++) (void)work[i]->sharedSamples();
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works too: 4 threads means 3 helpers.
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(worker);
    worker();
    // The helpers use next and work by reference, so they must finish before this returns.
    for (std::thread& t : helpers) t.join();
}

// The frame count comes from the music definition alone, so a theme's length is known before it is
// rendered.
AudioClip ThemeRecipe(const SoundBankDef::NamedMusic& m, int sampleRate) {
    auto render = [name = m.name, music = m.music, sampleRate] {
        const ClipSynth synth(sampleRate);
        return MusicSequencer(synth).RenderSamples(name, music);
    };
    return AudioClip(m.name, sampleRate, 2, MusicSequencer::FrameCount(m.music, sampleRate),
                     std::move(render));
}

}  // namespace

// The render functions share this counter, so it has to keep its address when the bank moves.
SoundBank::SoundBank() : spoken_(std::make_shared<std::atomic<int>>(0)) {}
// Futures from std::async wait in their destructor, so destroying a bank with jobs under way
// blocks until they finish.
SoundBank::~SoundBank() = default;
SoundBank::SoundBank(SoundBank&&) noexcept = default;
SoundBank& SoundBank::operator=(SoundBank&&) noexcept = default;

Result<SoundBank> SoundBank::Load(const std::filesystem::path& path, int sampleRate,
                                  const std::filesystem::path& speechDir, Music music,
                                  std::span<const std::string_view> startup) {
    Result<SoundBankDef> def = LoadJsonFile<SoundBankDef>(path, SoundBankReader::Read);
    if (!def) return def.error();
    return Build(def.value(), sampleRate, speechDir, music, startup);
}

// Build's defaults apply: no recordings directory, and every clip is made before this returns.
Result<SoundBank> SoundBank::Parse(std::string_view text, const std::string& fileName, int sampleRate) {
    Result<SoundBankDef> def = ParseJson<SoundBankDef>(text, fileName, SoundBankReader::Read);
    if (!def) return def.error();
    return Build(def.value(), sampleRate);
}

SoundBank SoundBank::Build(const SoundBankDef& def, int sampleRate, const std::filesystem::path& speechDir,
                           Music music, std::span<const std::string_view> startup) {
    SoundBank bank;
    bank.music_ = music;
    bank.clips_.reserve(def.sounds.size() + def.music.size());
    for (const SoundBankDef::NamedSound& s : def.sounds) {
        // The index is read before push_back, so it is the place the new clip is about to take.
        bank.byName_.emplace(s.name, bank.clips_.size());
        bank.clips_.push_back(
            {std::make_unique<AudioClip>(EffectRecipe(s, sampleRate, speechDir, bank.spoken_)), false, true});
    }
    for (const SoundBankDef::NamedMusic& m : def.music) {
        bank.byName_.emplace(m.name, bank.clips_.size());
        bank.clips_.push_back(
            {std::make_unique<AudioClip>(ThemeRecipe(m, sampleRate)), true, music != Music::InBackground});
    }
    for (const SoundBankDef::NamedGroup& g : def.groups) bank.groupNames_[g.name] = g.clips;

    // Has to come before the work list below, which skips what is in waiting_. With an empty
    // startup list nothing waits and every effect is made during the build.
    if (music == Music::InBackground && !startup.empty()) {
        for (std::size_t i = 0; i < bank.clips_.size(); ++i) {
            const Entry& e = bank.clips_[i];
            if (!e.isMusic && std::find(startup.begin(), startup.end(), e.clip->name()) == startup.end())
                bank.waiting_.push_back(i);
        }
    }
    if (music != Music::OnDemand) {
        // The longest jobs (the themes) first.
        std::vector<const AudioClip*> work;
        for (const Entry& e : bank.clips_) {
            if (e.isMusic && music == Music::Now) work.push_back(e.clip.get());
        }
        for (std::size_t i = 0; i < bank.clips_.size(); ++i) {
            const Entry& e = bank.clips_[i];
            if (!e.isMusic && !bank.IsWaiting(i)) work.push_back(e.clip.get());
        }
        // hardware_concurrency may return 0 when the count is unknown; that becomes 1 thread,
        // while 16 cores give 6.
        MakeSamples(work, std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 6));
        ReturnFreeMemory();
    }
    bank.ResolveGroups();
    return bank;
}

int SoundBank::spokenCount() const { return spoken_->load(); }

// Themes still being made are not interrupted; Adopt drops them later if wanted_ has moved on.
// Asking for A, B and A again while both are being made starts two jobs, and A is kept.
void SoundBank::Want(std::string_view name) {
    if (music_ != Music::InBackground) return;
    const auto it = byName_.find(name);
    if (it == byName_.end() || !clips_[it->second].isMusic) return;
    const std::size_t index = it->second;
    wanted_ = index;
    bool isAnyDropped = false;
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        Entry& e = clips_[i];
        if (!e.isMusic || i == index || !e.isIn) continue;
        e.isIn = false;
        // The AudioClip object stays in its entry, so pointers handed out earlier remain valid.
        e.clip->Release();
        isAnyDropped = true;
    }
    if (isAnyDropped) {
        ResolveGroups();
        ReturnFreeMemory();
    }
    Entry& wanted = clips_[index];
    const bool isOnItsWay =
        std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.entry == index; });
    if (wanted.isIn || isOnItsWay) return;
    // The job holds its own AudioClip and never touches the bank, which can be used or moved
    // meanwhile.
    pending_.push_back({index, std::async(std::launch::async, [clip = *wanted.clip] {
                            (void)clip.sharedSamples();
                            ReturnFreeMemory();
                        })});
}

bool SoundBank::IsWaiting(std::size_t entry) const {
    return std::find(waiting_.begin(), waiting_.end(), entry) != waiting_.end();
}

// A valid effectsJob_ means a batch is running or waits to be adopted, so a repeated call does
// nothing.
void SoundBank::WantEffects() {
    if (music_ != Music::InBackground || waiting_.empty() || effectsJob_.valid()) return;
    std::vector<AudioClip> work;
    work.reserve(waiting_.size());
    for (const std::size_t i : waiting_) work.push_back(*clips_[i].clip);
    // Made while the game goes on drawing: leave it a core.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 5) - 1;
    // With 8 cores threads is 4, and with 1 core it is 1. The thread running this job counts as
    // one of them.
    effectsJob_ = std::async(std::launch::async, [work = std::move(work), threads] {
        std::vector<const AudioClip*> clips;
        clips.reserve(work.size());
        for (const AudioClip& clip : work) clips.push_back(&clip);
        MakeSamples(clips, threads);
        ReturnFreeMemory();
    });
}

// get() waits if need be, rethrows what the job threw and leaves effectsJob_ invalid, which
// isComplete relies on.
void SoundBank::AdoptEffects(AudioDevice* device) {
    effectsJob_.get();
    if (device != nullptr) {
        for (const std::size_t i : waiting_) device->Prepare(*clips_[i].clip);
    }
    waiting_.clear();
}

// Blocks while the job still runs: Poll checks for that first, WaitForMusic does not. The caller
// removes the Pending and resolves the groups.
void SoundBank::Adopt(Pending& pending, AudioDevice* device) {
    pending.job.get();
    Entry& e = clips_[pending.entry];
    // A theme that stopped being wanted while it was made goes straight away.
    if (pending.entry != wanted_) {
        e.clip->Release();
        return;
    }
    e.isIn = true;
    if (device != nullptr) device->Prepare(*e.clip);
}

// Each list keeps one slot per name in the definition's order, with nullptr where Get finds
// nothing.
void SoundBank::ResolveGroups() {
    for (const auto& [group, names] : groupNames_) {
        std::vector<const AudioClip*>& list = groups_[group];
        list.clear();
        for (const std::string& name : names) list.push_back(Get(name));
    }
    ++generation_;
}

// A zero wait only asks whether a job is ready, so unfinished work never holds up the caller.
// Groups are resolved once after all arrivals.
bool SoundBank::Poll(AudioDevice* device) {
    bool isAnyIn = false;
    if (effectsJob_.valid() && effectsJob_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        AdoptEffects(device);
        isAnyIn = true;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Adopt(*it, device);
        it = pending_.erase(it);
        isAnyIn = true;
    }
    if (isAnyIn) ResolveGroups();
    return isAnyIn;
}

void SoundBank::WaitForMusic(AudioDevice* device) {
    if (effectsJob_.valid()) AdoptEffects(device);
    if (pending_.empty()) return;
    for (Pending& p : pending_) Adopt(p, device);
    pending_.clear();
    ResolveGroups();
}

const AudioClip* SoundBank::Get(std::string_view name) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    const Entry& e = clips_[it->second];
    return e.isIn ? e.clip.get() : nullptr;
}

// Unlike Has, this is also true for a theme that is not in.
bool SoundBank::IsMusic(std::string_view name) const {
    const auto it = byName_.find(name);
    return it != byName_.end() && clips_[it->second].isMusic;
}

// The span looks into a list that ResolveGroups refills, so fetch it again when generation()
// changes.
std::span<const AudioClip* const> SoundBank::Group(std::string_view name) const {
    const auto it = groups_.find(name);
    if (it == groups_.end()) return {};
    return {it->second.data(), it->second.size()};
}

// The views point at the map's own keys, so they must not outlive the bank.
std::vector<std::string_view> SoundBank::Names() const {
    std::vector<std::string_view> names;
    names.reserve(byName_.size());
    for (const auto& [name, index] : byName_) names.push_back(name);
    return names;
}

std::vector<std::string_view> SoundBank::GroupNames() const {
    std::vector<std::string_view> names;
    names.reserve(groups_.size());
    for (const auto& [name, list] : groups_) names.push_back(name);
    return names;
}

void SoundBank::Prepare(AudioDevice& device) const {
    // Effects still waiting are handed over by Poll once they are made.
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        // The SDL device makes the samples of what it prepares, so a waiting effect would be
        // synthesised on this thread.
        if (clips_[i].isIn && !IsWaiting(i)) device.Prepare(*clips_[i].clip);
    }
}

}  // namespace engine
