#pragma once

#include <functional>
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
    // A purchase: pays `price` and makes `grant`'s writes (the piece owned, the upgrade
    // level, the booster) in one batch, so a crash can never take the coins without
    // the item or give the item for free. False, with nothing changed, when the
    // balance is short or the profile could not be written.
    bool Buy(int price, const std::function<void()>& grant);
    // A reward: adds `amount` coins with `record`'s writes (the chest marked as given,
    // the one-time gift used) in one batch, so it can be neither lost nor paid twice.
    bool Earn(int amount, const std::function<void()>& record);
    void UpdateText();
    void Show(int index);
    void Hide(int index);

private:
    bool Commit(int amount, const std::function<void()>& alongside);
};

}  // namespace game
