#pragma once

#include "engine/core/Published.hpp"

namespace platform {

// Makes the player's device shake for the game's explosions and flashes: a phone's
// motor, on the desktop the gamepad in use. It honours the player's switch ("Vibration"
// in the profile, 1 by default): with it off nothing shakes, whatever the caller asks.
//
// The app publishes one as Vibration::Instance (the gamepad one in a window); headless
// runs and tools have none, so callers guard:
//
//   if (platform::Vibration* v = platform::Vibration::Instance) v->Vibrate(50);
class Vibration : public engine::Published<Vibration> {
public:
    // What Vibrate() with no length asks for, like a phone's default buzz.
    static constexpr int kDefaultMilliseconds = 400;

    Vibration() = default;
    virtual ~Vibration() = default;
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    // One pulse of about `milliseconds`; nothing when the switch is off or the length
    // is not positive.
    void Vibrate(int milliseconds);
    void Vibrate() { Vibrate(kDefaultMilliseconds); }
    // Ends a pulse still running.
    void Cancel() { Stop(); }
    virtual bool HasVibrator() const = 0;

    // The player's switch, read from the settings store each time (a cached read).
    static bool IsEnabled();

protected:
    virtual void Pulse(int milliseconds) = 0;
    virtual void Stop() = 0;
};

}  // namespace platform
