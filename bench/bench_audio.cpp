// Start-up cost of the sound bank (every clip is synthesised when the game
// starts) and the per-play cost of the device bookkeeping.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/ClipSynth.hpp"
#include "engine/audio/MusicSequencer.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/content/JsonLoad.hpp"

namespace {

const std::string kSoundsFile = std::string(GEARSTORM_SOURCE_CONTENT_DIR) + "/sounds.json";

engine::Result<engine::SoundBankDef> ReadDefs() {
    return engine::LoadJsonFile<engine::SoundBankDef>(kSoundsFile, engine::SoundBankReader::Read);
}

// Read, check and synthesise the whole bank at once (on worker threads), as tools do.
void BM_LoadWholeSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        engine::Result<engine::SoundBank> bank = engine::SoundBank::Load(kSoundsFile);
        if (!bank.ok()) {
            state.SkipWithError(bank.error().ToString().c_str());
            return;
        }
        benchmark::DoNotOptimize(bank.value().size());
    }
}
BENCHMARK(BM_LoadWholeSoundBank)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the windowed game waits for before its first frame: the effects (a theme is
// made on its own thread when the game first wants it; freeing the bank is left out
// of the timing).
void BM_LoadSoundBankUntilEffectsAreReady(benchmark::State& state) {
    for (auto _ : state) {
        engine::Result<engine::SoundBank> bank = engine::SoundBank::Load(
            kSoundsFile, engine::AudioDevice::kSampleRate, {}, engine::SoundBank::Music::InBackground);
        if (!bank.ok()) {
            state.SkipWithError(bank.error().ToString().c_str());
            return;
        }
        benchmark::DoNotOptimize(bank.value().size());
        state.PauseTiming();
        bank.value().WaitForMusic();
        bank = engine::SoundBank();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSoundBankUntilEffectsAreReady)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a run without sound pays: the file read and every clip's recipe, nothing made.
void BM_LoadSoundBankOnDemand(benchmark::State& state) {
    for (auto _ : state) {
        engine::Result<engine::SoundBank> bank = engine::SoundBank::Load(
            kSoundsFile, engine::AudioDevice::kSampleRate, {}, engine::SoundBank::Music::OnDemand);
        benchmark::DoNotOptimize(bank.ok());
    }
}
BENCHMARK(BM_LoadSoundBankOnDemand)->Unit(benchmark::kMillisecond);

void BM_ReadSoundFile(benchmark::State& state) {
    for (auto _ : state) {
        engine::Result<engine::SoundBankDef> defs = ReadDefs();
        benchmark::DoNotOptimize(defs.ok());
    }
}
BENCHMARK(BM_ReadSoundFile)->Unit(benchmark::kMillisecond);

// Single-threaded work, to see where the time goes.
void BM_SynthesiseAllEffects(benchmark::State& state) {
    const engine::Result<engine::SoundBankDef> defs = ReadDefs();
    if (!defs.ok()) {
        state.SkipWithError(defs.error().ToString().c_str());
        return;
    }
    const engine::ClipSynth synth;
    double seconds = 0.0;
    for (auto _ : state) {
        seconds = 0.0;
        for (const auto& s : defs.value().sounds) seconds += synth.Render(s.name, s.sound).duration();
    }
    state.counters["audioSeconds"] = seconds;
}
BENCHMARK(BM_SynthesiseAllEffects)->Unit(benchmark::kMillisecond);

void BM_RenderTheme(benchmark::State& state) {
    const engine::Result<engine::SoundBankDef> defs = ReadDefs();
    if (!defs.ok() || static_cast<std::size_t>(state.range(0)) >= defs.value().music.size()) {
        state.SkipWithError("no such theme");
        return;
    }
    const auto& theme = defs.value().music[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(theme.name);
    const engine::ClipSynth synth;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::MusicSequencer(synth).Render(theme.name, theme.music).frameCount());
    }
}
BENCHMARK(BM_RenderTheme)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The hot path: a one-shot request and a frame's clock step.
void BM_PlayOneShot(benchmark::State& state) {
    engine::NullAudioDevice device(1024);
    const engine::AudioClip clip("shot", engine::AudioDevice::kSampleRate, 1,
                                 std::vector<std::int16_t>(engine::AudioDevice::kSampleRate / 4, 0));
    device.Prepare(clip);
    for (auto _ : state) {
        benchmark::DoNotOptimize(device.Play(clip, {1.15f, false, engine::AudioBus::Sfx, 0.0}));
        device.Advance(1.0 / 60.0);
    }
}
BENCHMARK(BM_PlayOneShot);

}  // namespace
