#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class BikeControllerAbstract;
class LevelObjectRegistry;

// A slab of track that rides back and forth along its waypoints: its own start, then
// the children of `wayPointHolder`, walked ping-pong at `speed` units per second. It
// is a kinematic body, so it shoves what it meets, and it carries the riders standing
// on it: a rider's drive sets its own speed over the ground every step, so friction
// alone would leave it behind; the platform moves them by its own step instead.
class MoveablePlatform : public engine::Component {
public:
    // A platform as a level file places it: its deck, and the waypoints it visits
    // after its start, relative to it.
    struct Def {
        float width = 4.0f;
        float height = 0.5f;
        std::vector<engine::Vector3> path;
        float speed = 0.0f;  // 0: the hazard tuning's
    };
    static void Register(LevelObjectRegistry& registry);

    engine::Transform* holder = nullptr;  // its parent's parent
    std::vector<engine::Vector3> wayPoints;
    engine::Transform* wayPointHolder = nullptr;
    float speed = 3.0f;
    float arriveDistance = 0.02f;
    bool canMove = true;
    engine::Vector3 pos;   // where it is, in its parent's space
    engine::Vector3 dest;  // the waypoint it heads for
    int count = 0;         // that waypoint's index
    int dir = 1;           // walking up (1) or down (-1) the list
    engine::Rigidbody2D* rb = nullptr;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDisable() override;

    // Riders standing on the deck right now.
    [[nodiscard]] int ridersAboard() const;
    [[nodiscard]] bool IsCarrying(const BikeControllerAbstract& rider) const;

private:
    static constexpr int kMaxRiders = 8;
    struct Aboard {
        BikeControllerAbstract* rider = nullptr;
        int contacts = 0;  // colliders of its bike inside the deck's sensor
    };
    BikeControllerAbstract* RiderOf(engine::Collider2D* other) const;
    void NextWayPoint();

    std::array<Aboard, kMaxRiders> aboard_{};
};

}  // namespace game
