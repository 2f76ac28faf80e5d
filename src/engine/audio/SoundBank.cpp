#include "engine/audio/SoundBank.hpp"

#include <algorithm>
#include <future>
#include <thread>

#include "engine/audio/ClipSynth.hpp"
#include "engine/audio/MusicSequencer.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/audio/SpeechRecordings.hpp"
#include "engine/content/JsonLoad.hpp"

namespace engine {

Result<SoundBank> SoundBank::Load(const std::filesystem::path& path, int sampleRate,
                                  const std::filesystem::path& speechDir) {
    Result<SoundBankDef> def = LoadJsonFile<SoundBankDef>(path, SoundBankReader::Read);
    if (!def) return def.error();
    return Build(def.value(), sampleRate, speechDir);
}

Result<SoundBank> SoundBank::Parse(std::string_view text, const std::string& fileName, int sampleRate) {
    Result<SoundBankDef> def = ParseJson<SoundBankDef>(text, fileName, SoundBankReader::Read);
    if (!def) return def.error();
    return Build(def.value(), sampleRate);
}

SoundBank SoundBank::Build(const SoundBankDef& def, int sampleRate, const std::filesystem::path& speechDir) {
    // Every clip is independent and rendering is deterministic, so the work is
    // spread over threads: one per theme (the longest jobs, started first) and
    // a few that share the effects. Each job writes only its own slots.
    const std::size_t soundCount = def.sounds.size();
    std::vector<std::unique_ptr<AudioClip>> rendered(soundCount + def.music.size());
    std::vector<char> spoken(soundCount, 0);
    const auto renderSound = [&](const ClipSynth& synth, std::size_t i) {
        const SoundBankDef::NamedSound& s = def.sounds[i];
        const std::vector<std::vector<float>> takes =
            SpeechRecordings::Load(speechDir, s.name, s.sound, sampleRate);
        spoken[i] = takes.empty() ? 0 : 1;
        rendered[i] = std::make_unique<AudioClip>(synth.Render(s.name, s.sound, takes));
    };
    std::vector<std::future<void>> jobs;
    for (std::size_t i = 0; i < def.music.size(); ++i) {
        jobs.push_back(std::async(std::launch::async, [&, i] {
            const ClipSynth synth(sampleRate);
            const SoundBankDef::NamedMusic& m = def.music[i];
            rendered[soundCount + i] =
                std::make_unique<AudioClip>(MusicSequencer(synth).Render(m.name, m.music));
        }));
    }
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

    SoundBank bank;
    bank.spokenCount_ = static_cast<int>(std::count(spoken.begin(), spoken.end(), 1));
    bank.clips_.reserve(rendered.size());
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const bool isMusic = i >= soundCount;
        const std::string& name = isMusic ? def.music[i - soundCount].name : def.sounds[i].name;
        bank.byName_.emplace(name, bank.clips_.size());
        bank.clips_.push_back({std::move(rendered[i]), isMusic});
    }
    for (const SoundBankDef::NamedGroup& g : def.groups) {
        std::vector<const AudioClip*>& list = bank.groups_[g.name];
        for (const std::string& name : g.clips) list.push_back(bank.Get(name));
    }
    return bank;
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
    for (const Entry& e : clips_) device.Prepare(*e.clip);
}

}  // namespace engine
