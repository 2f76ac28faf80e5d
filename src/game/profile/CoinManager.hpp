#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

class CoinPanel;

// The coin balance: kept in memory, written through to the profile at every change,
// and shown on the scene's coin counters.
class CoinManager : public engine::Component, public engine::Published<CoinManager> {
public:
    int currentCoin = 1000;  // replaced by the profile's balance before the first frame
    std::vector<CoinPanel*> coinPanels;

    void Awake() override;
    void Start() override;

    int GetCoin() const { return currentCoin; }
    void AddCoin(int amount);
    void UpdateCoin(int coin);
    void UpdateText();
    void Show(int index);
    void Hide(int index);
};

}  // namespace game
