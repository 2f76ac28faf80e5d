#include "game/profile/BoosterManager.hpp"

#include <string>

#include "engine/store/SettingsStore.hpp"
#include "game/ui/WarmUpPanel.hpp"

namespace game {

namespace {
std::string StockKey(int id) { return "Booster" + std::to_string(id); }
}  // namespace

void BoosterManager::Awake() { Publish(); }

void BoosterManager::Start() { EnsureStockKeys(); }

void BoosterManager::EnsureStockKeys() {
    engine::SettingsStore& store = *engine::SettingsStore::Instance;
    if (store.HasKey("Booster0")) return;
    for (int k = 0; k < 3; ++k) store.SetInt(StockKey(k), 0);
}

int BoosterManager::Get(int id) const { return engine::SettingsStore::Instance->GetInt(StockKey(id), 0); }
void BoosterManager::Set(int id, int amount) {
    engine::SettingsStore::Instance->SetInt(StockKey(id), amount);
}
void BoosterManager::Add(int id, int amount) { Set(id, Get(id) + amount); }

void BoosterManager::OnBuyBooster(BoosterType type) {
    Add(static_cast<int>(type), 1);
    if (WarmUpPanel::Instance != nullptr) WarmUpPanel::Instance->UpdateAmount();
}

}  // namespace game
