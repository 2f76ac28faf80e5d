#pragma once

#include "game/combat/Obstance.hpp"

namespace game {

class LevelObjectRegistry;

// A toxic pool: poisons the riders that touch it (the poison ticks do the damage, so
// the pool itself never shows a number).
class ToxicTrap : public Obstance {
public:
    // A pool of poison on the track, as wide as `width`.
    struct Def {
        float width = 1.2f;
        std::vector<std::string> targets{"Player", "Enemy"};
    };
    static void Register(LevelObjectRegistry& registry);

protected:
    [[nodiscard]] bool Matches(std::string_view tag, std::string_view side) const override {
        return tag == side;
    }
    void Act(BikeControllerAbstract& rider, std::string_view side) override;
};

}  // namespace game
