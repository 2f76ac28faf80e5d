#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Ends its object two seconds of real time (not slowed by bullet time) after it
// starts. Pieces a level keeps for the next race are not destroyed: they are switched
// off, or parked (left switched on, but drawn nowhere and out of the simulation, so
// bringing one back mid-race builds nothing). Restart() runs the stopwatch again.
class DestroyTimer : public engine::Component {
public:
    enum class Ending { Destroy, Deactivate, Park };
    float lifetime = 2.0f;  // seconds
    Ending ending = Ending::Destroy;

    void OnEnable() override { Restart(); }
    void Update() override;

    void Restart();
    [[nodiscard]] bool isRunning() const { return isRunning_; }

private:
    double startedAt_ = 0.0;
    bool isRunning_ = false;
};

}  // namespace game
