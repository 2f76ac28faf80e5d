#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/profile/BoosterType.hpp"

namespace game {

// Stock of the consumable boosters, kept in the settings store under "Booster" + kind.
class BoosterManager : public engine::Component, public engine::Published<BoosterManager> {
public:
    // The booster screens know it by this name.
    static constexpr const Handle& instance = Instance;

    void Awake() override;
    void Start() override;

    // Creates the three stock keys at the very first start.
    static void EnsureStockKeys();
    int Get(int id) const;
    void Set(int id, int amount);
    void Add(int id, int amount);
    void OnBuyBooster(BoosterType type);
};

}  // namespace game
