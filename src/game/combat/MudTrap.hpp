#pragma once

#include "game/combat/Obstance.hpp"

namespace game {

class LevelObjectRegistry;

// A mud pool: slows the riders that touch it; it does no damage.
class MudTrap : public Obstance {
public:
    // A mud pool on the track, as wide as `width`.
    struct Def {
        float width = 3.0f;
        std::vector<std::string> targets{"Player", "Enemy"};
    };
    static void Register(LevelObjectRegistry& registry);

    [[nodiscard]] bool HurtsOnTouch() const override { return false; }

protected:
    [[nodiscard]] bool Matches(std::string_view tag, std::string_view side) const override {
        return tag == side;
    }
    void Act(BikeControllerAbstract& rider, std::string_view side) override;
};

}  // namespace game
