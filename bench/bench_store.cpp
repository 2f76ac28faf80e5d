// Cost of the settings store: a SQLite write is a synced commit (this is the price of
// "nothing is lost on a kill"), a read is a cache lookup.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/MemorySettingsStore.hpp"
#include "engine/store/SqliteSettingsStore.hpp"

namespace {

class ScratchProfile {
public:
    ScratchProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gearstorm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
        }
        engine::StoreOpenResult result = engine::SqliteSettingsStore::Open((folder / "profile.db").string());
        isPersistent = result.isPersistent;
        store = std::move(result.store);
    }
    ~ScratchProfile() {
        store.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::SettingsStore> store;
    bool isPersistent = false;
};

void BM_SqliteSetInt(benchmark::State& state) {
    ScratchProfile profile;
    if (!profile.isPersistent) {
        state.SkipWithError("could not open a profile in the temp folder");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        // A changing value, since rewriting an unchanged one is skipped.
        profile.store->SetInt("coins", ++value);
    }
}
BENCHMARK(BM_SqliteSetInt)->UseRealTime();

// A level won writes three keys: as one batch (one synced commit) and, for comparison,
// as three separate commits.
void BM_SqliteWinAsOneBatch(benchmark::State& state) {
    ScratchProfile profile;
    if (!profile.isPersistent) {
        state.SkipWithError("could not open a profile in the temp folder");
        return;
    }
    engine::SettingsStore& store = *profile.store;
    int value = 0;
    const bool isBatched = state.range(0) == 1;
    for (auto _ : state) {
        ++value;
        if (isBatched) {
            engine::SettingsStore::Batch batch(store);
            store.SetInt("TotalUnlockedLevel", value);
            store.SetString("Stats_3", std::to_string(value) + "1");
            store.SetString("Stats_4", std::to_string(value) + "0");
            batch.Commit();
        } else {
            store.SetInt("TotalUnlockedLevel", value);
            store.SetString("Stats_3", std::to_string(value) + "1");
            store.SetString("Stats_4", std::to_string(value) + "0");
        }
    }
}
BENCHMARK(BM_SqliteWinAsOneBatch)->Arg(1)->Arg(0)->UseRealTime();

void BM_SqliteGetIntFromCache(benchmark::State& state) {
    ScratchProfile profile;
    for (int i = 0; i < 200; ++i) {
        profile.store->SetInt("key" + std::to_string(i), i);
    }
    const std::string key = "key100";
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.store->GetInt(key, -1));
    }
}
BENCHMARK(BM_SqliteGetIntFromCache);

void BM_MemorySetInt(benchmark::State& state) {
    engine::MemorySettingsStore store;
    int value = 0;
    for (auto _ : state) {
        store.SetInt("coins", ++value);
    }
}
BENCHMARK(BM_MemorySetInt);

}  // namespace
