/*
 * Keeps the booster counts in the settings store and holds no copy of its own. Purchases go
 * through Add, which reads with Get and writes with Set. Get and Add keep counts from going below
 * zero, while Set stores what it is given.
 */
#include "game/profile/BoosterManager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/store/SettingsStore.hpp"
#include "game/ui/WarmUpPanel.hpp"

namespace game {

namespace {
// PrefInfo::CheckStoredValues builds the same keys, so the two must change together.
std::string StockKey(int id) { return "Booster" + std::to_string(id); }
}  // namespace

void BoosterManager::Awake() { Publish(); }

void BoosterManager::Start() { EnsureStockKeys(); }

void BoosterManager::EnsureStockKeys() {
    engine::SettingsStore& store = *engine::SettingsStore::Instance;
    if (store.HasKey("Booster0")) return;
    // Together: "Booster0" alone would stop the others from ever being created.
    engine::SettingsStore::Batch batch(store);
    for (int k = 0; k < 3; ++k) store.SetInt(StockKey(k), 0);
    batch.Commit();
}

// A stock below zero (a hand-edited profile) counts as none.
int BoosterManager::Get(int id) const {
    return std::max(0, engine::SettingsStore::Instance->GetInt(StockKey(id), 0));
}
void BoosterManager::Set(int id, int amount) {
    engine::SettingsStore::Instance->SetInt(StockKey(id), amount);
}
void BoosterManager::Add(int id, int amount) {
    // Summed in 64 bits, so one more on a full stock stays at the int maximum. A stored -3 reads
    // as 0, so adding 1 gives 1.
    const int64_t sum = static_cast<int64_t>(Get(id)) + amount;
    Set(id, static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max())));
}

void BoosterManager::OnBuyBooster(BoosterType type) {
    Add(static_cast<int>(type), 1);
    // The stock is already stored here; the panel only needs a refresh if it exists.
    if (WarmUpPanel::Instance != nullptr) WarmUpPanel::Instance->UpdateAmount();
}

}  // namespace game
