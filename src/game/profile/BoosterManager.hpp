#pragma once

#include "engine/core/Component.hpp"
#include "game/profile/BoosterType.hpp"

namespace game {

// Stock of the consumable boosters, kept in the settings store under "Booster" + kind.
class BoosterManager : public engine::Component {
public:
    static BoosterManager* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Creates the three stock keys at the very first start.
    static void EnsureStockKeys();
    int Get(int id) const;
    void Set(int id, int amount);
    void Add(int id, int amount);
    void OnBuyBooster(BoosterType type);
};

}  // namespace game
