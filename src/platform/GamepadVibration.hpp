#pragma once

#include "platform/Vibration.hpp"

namespace engine {
class Input;
}

namespace platform {

// The desktop's vibration: a rumble of the gamepad the player is riding with. A player
// on the keyboard, mouse or touch feels nothing, even with a pad lying on the desk, and
// a pad without motors is simply still.
class GamepadVibration : public Vibration {
public:
    explicit GamepadVibration(engine::Input& input) : input_(&input) {}

    bool HasVibrator() const override;

    // A pad's motors take a few tens of milliseconds to spin up, where a phone's starts
    // at once: the game's short pulses (20 to 50 ms) are lengthened so that they are
    // felt, and the longer the pulse asked for, the harder it rumbles.
    struct Rumble {
        float low = 0.0f;   // the heavy, low-frequency motor, 0..1
        float high = 0.0f;  // the light, high-frequency one
        int milliseconds = 0;
    };
    static Rumble RumbleFor(int milliseconds);

protected:
    void Pulse(int milliseconds) override;
    void Stop() override;

private:
    bool isRidingWithPad() const;

    engine::Input* input_;
};

}  // namespace platform
