#include "engine/audio/SoundBank.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "engine/audio/ClipSynth.hpp"
#include "engine/audio/MusicSequencer.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/audio/SpeechRecordings.hpp"
#include "engine/content/JsonLoad.hpp"

namespace engine {

Result<SoundBank> SoundBank::Load(const std::filesystem::path& path, int sampleRate,
                                  const std::filesystem::path& speechDir, Music music) {
    Result<SoundBankDef> def = LoadJsonFile<SoundBankDef>(path, SoundBankReader::Read);
    if (!def) return def.error();
    return Build(def.value(), sampleRate, speechDir, music);
}

Result<SoundBank> SoundBank::Parse(std::string_view text, const std::string& fileName, int sampleRate) {
    Result<SoundBankDef> def = ParseJson<SoundBankDef>(text, fileName, SoundBankReader::Read);
    if (!def) return def.error();
    return Build(def.value(), sampleRate);
}

SoundBank SoundBank::Build(const SoundBankDef& def, int sampleRate, const std::filesystem::path& speechDir,
                           Music music) {
    // Every clip is independent and rendering is deterministic, so the work is
    // spread over threads: one per theme (the longest jobs) and a few that share
    // the effects. Each job writes only its own slots.
    const std::size_t soundCount = def.sounds.size();
    std::vector<std::unique_ptr<AudioClip>> rendered(soundCount);
    std::vector<char> spoken(soundCount, 0);
    const auto renderSound = [&](const ClipSynth& synth, std::size_t i) {
        const SoundBankDef::NamedSound& s = def.sounds[i];
        const std::vector<std::vector<float>> takes =
            SpeechRecordings::Load(speechDir, s.name, s.sound, sampleRate);
        spoken[i] = takes.empty() ? 0 : 1;
        rendered[i] = std::make_unique<AudioClip>(synth.Render(s.name, s.sound, takes));
    };
    // A theme job owns a copy of what it plays, so it may outlive `def`.
    const auto startTheme = [sampleRate](const SoundBankDef::NamedMusic& m) {
        return std::async(std::launch::async, [sampleRate, name = m.name, music = m.music] {
            const ClipSynth synth(sampleRate);
            return std::make_unique<AudioClip>(MusicSequencer(synth).Render(name, music));
        });
    };
    std::vector<std::future<std::unique_ptr<AudioClip>>> themes;
    // Started first when everything is wanted at once; after the effects when the
    // themes may come later, so they do not hold the effects up on a small machine.
    if (music == Music::Now) {
        for (const SoundBankDef::NamedMusic& m : def.music) themes.push_back(startTheme(m));
    }
    std::vector<std::future<void>> jobs;
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    for (std::size_t w = 1; w < workers; ++w) {
        jobs.push_back(std::async(std::launch::async, [&, w] {
            const ClipSynth synth(sampleRate);
            for (std::size_t i = w; i < soundCount; i += workers) renderSound(synth, i);
        }));
    }
    const ClipSynth synth(sampleRate);
    for (std::size_t i = 0; i < soundCount; i += workers) renderSound(synth, i);
    for (std::future<void>& job : jobs) job.get();
    if (music == Music::InBackground) {
        for (const SoundBankDef::NamedMusic& m : def.music) themes.push_back(startTheme(m));
    }

    SoundBank bank;
    bank.spokenCount_ = static_cast<int>(std::count(spoken.begin(), spoken.end(), 1));
    bank.clips_.reserve(soundCount + def.music.size());
    for (std::size_t i = 0; i < soundCount; ++i) {
        bank.byName_.emplace(def.sounds[i].name, bank.clips_.size());
        bank.clips_.push_back({std::move(rendered[i]), false});
    }
    for (std::size_t i = 0; i < def.music.size(); ++i) {
        bank.byName_.emplace(def.music[i].name, bank.clips_.size());
        bank.pending_.push_back({bank.clips_.size(), std::move(themes[i])});
        bank.clips_.push_back({nullptr, true});
    }
    for (const SoundBankDef::NamedGroup& g : def.groups) bank.groupNames_[g.name] = g.clips;
    if (music == Music::Now) bank.WaitForMusic();
    bank.ResolveGroups();
    return bank;
}

void SoundBank::Adopt(Pending& pending, AudioDevice* device) {
    clips_[pending.entry].clip = pending.job.get();
    if (device != nullptr) device->Prepare(*clips_[pending.entry].clip);
}

void SoundBank::ResolveGroups() {
    for (const auto& [group, names] : groupNames_) {
        std::vector<const AudioClip*>& list = groups_[group];
        list.clear();
        for (const std::string& name : names) list.push_back(Get(name));
    }
    ++generation_;
}

bool SoundBank::Poll(AudioDevice* device) {
    bool isAnyIn = false;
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
    if (pending_.empty()) return;
    for (Pending& p : pending_) Adopt(p, device);
    pending_.clear();
    ResolveGroups();
}

const AudioClip* SoundBank::Get(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : clips_[it->second].clip.get();
}

bool SoundBank::IsMusic(std::string_view name) const {
    const auto it = byName_.find(name);
    return it != byName_.end() && clips_[it->second].isMusic;
}

std::span<const AudioClip* const> SoundBank::Group(std::string_view name) const {
    const auto it = groups_.find(name);
    if (it == groups_.end()) return {};
    return {it->second.data(), it->second.size()};
}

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
    for (const Entry& e : clips_) {
        if (e.clip != nullptr) device.Prepare(*e.clip);
    }
}

}  // namespace engine
