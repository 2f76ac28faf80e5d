#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class BikeControllerAbstract;

// The finish line of a round: reports each rider crossing it once per play.
class Goal : public engine::Component {
public:
    std::vector<BikeControllerAbstract*> bikes;

    void Clear() { bikes.clear(); }
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
