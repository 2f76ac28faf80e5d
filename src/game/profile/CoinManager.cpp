#include "game/profile/CoinManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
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

void CoinManager::AddCoin(int amount) {
    currentCoin += amount;
    UpdateText();
    PrefInfo::SetCoin(currentCoin);
}

void CoinManager::UpdateCoin(int coin) {
    currentCoin = coin;
    UpdateText();
    PrefInfo::SetCoin(currentCoin);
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
