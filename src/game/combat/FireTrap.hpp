#pragma once

#include <vector>

#include "game/combat/Obstance.hpp"

namespace game {

class LevelObjectRegistry;

// Flames: hurt the riders that touch them and set them burning for a share of the hit.
class FireTrap : public Obstance {
public:
    // A fire pit on the track, as wide as `width`.
    struct Def {
        float width = 1.0f;
        std::vector<std::string> targets{"Player", "Enemy"};
    };
    static void Register(LevelObjectRegistry& registry);

    float burnShare = 0.5f;
    std::vector<BikeControllerAbstract*> bikes;  // kept for the riders it burns; not used
    // The tongues of flame over the pit, flickering.
    engine::Transform* flames = nullptr;

    void Update() override;

protected:
    [[nodiscard]] bool Matches(std::string_view tag, std::string_view side) const override {
        return tag == side;
    }
    void Act(BikeControllerAbstract& rider, std::string_view side) override;
};

}  // namespace game
