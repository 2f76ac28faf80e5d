/*
 * Funnels every balance change through Commit, which saves the new balance and any accompanying
 * writes in one batch before updating memory and the counters. Awake loads the balance, and Start
 * shows it once the counters exist. Show and Hide choose which counters are visible, with -1
 * meaning all of them.
 */
#include "game/profile/CoinManager.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/profile/CoinPanel.hpp"
#include "game/profile/PrefInfo.hpp"

namespace game {

void CoinManager::Awake() {
    Publish();
    currentCoin = PrefInfo::GetCoin();
}

// The counters are woken by now, so hiding them settles their pulses too.
void CoinManager::Start() {
    UpdateText();
    Show(0);
}

void CoinManager::AddCoin(int amount) { Commit(amount, {}); }

// Turns a target balance into a difference so it takes the same path: from 300, a target of 500
// commits +200.
void CoinManager::UpdateCoin(int coin) { Commit(coin - currentCoin, {}); }

bool CoinManager::Buy(int price, const std::function<void()>& grant) {
    // A negative price would add coins, so it is refused along with one the balance cannot cover.
    if (price < 0 || currentCoin < price) return false;
    return Commit(-price, grant);
}

bool CoinManager::Earn(int amount, const std::function<void()>& record) {
    if (amount < 0) return false;
    return Commit(amount, record);
}

// The balance shown changes only once the profile has it, so the two never disagree.
bool CoinManager::Commit(int amount, const std::function<void()>& alongside) {
    const int coin = static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(currentCoin) + amount, 0, PrefInfo::kMaxCoin));
    engine::SettingsStore::Batch batch(*engine::SettingsStore::Instance);
    PrefInfo::SetCoin(coin);
    // Runs while the batch is open so its writes are saved with the coins. GetCoin still returns
    // the old balance during this call.
    if (alongside) alongside();
    if (!batch.Commit()) {
        engine::Log::Warning("coins: the change of " + std::to_string(amount) + " could not be saved");
        return false;
    }
    currentCoin = coin;
    UpdateText();
    return true;
}

void CoinManager::UpdateText() {
    const std::string text = std::to_string(currentCoin);
    for (CoinPanel* panel : coinPanels) {
        if (panel != nullptr) panel->UpdateCoin(text);
    }
}

void CoinManager::Show(int index) {
    if (index == -1) {
        for (CoinPanel* panel : coinPanels) panel->Active();
        return;
    }
    // Everything is hidden first, so at most one counter stays visible; an index out of range
    // leaves none.
    Hide(-1);
    if (index >= 0 && index < static_cast<int>(coinPanels.size()))
        coinPanels[static_cast<size_t>(index)]->Active();
}

void CoinManager::Hide(int index) {
    if (index == -1) {
        for (CoinPanel* panel : coinPanels) panel->Deactive();
        return;
    }
    if (index >= 0 && index < static_cast<int>(coinPanels.size()))
        coinPanels[static_cast<size_t>(index)]->Deactive();
}

}  // namespace game
