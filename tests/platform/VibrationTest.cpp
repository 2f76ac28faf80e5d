/*
 * Checks vibration without a device. RecordingVibration must follow the stored switch and keep its
 * list within the room it reserved, while GamepadVibration::RumbleFor must turn a requested length
 * into a rumble of bounded length and strength.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/store/MemorySettingsStore.hpp"
#include "platform/GamepadVibration.hpp"
#include "platform/RecordingVibration.hpp"

using platform::GamepadVibration;
using platform::RecordingVibration;

TEST(Vibration, HonoursThePlayersSwitch) {
    engine::MemorySettingsStore store;
    // The store is never handed to the vibration object, so it has to be published before the
    // first pulse.
    store.Publish();
    RecordingVibration vibration;
    vibration.Vibrate(50);
    vibration.Vibrate();
    EXPECT_EQ(vibration.pulses, (std::vector<int>{50, RecordingVibration::kDefaultMilliseconds}))
        << "on by default";
    store.SetInt("Vibration", 0);
    vibration.Vibrate(50);
    vibration.Vibrate();
    EXPECT_EQ(vibration.pulseCount, 2) << "off: nothing shakes";
    store.SetInt("Vibration", 1);
    vibration.Vibrate(20);
    // Zero and negative lengths must leave no entry, so only the 20 joins the two earlier pulses.
    vibration.Vibrate(0);
    vibration.Vibrate(-3);
    EXPECT_EQ(vibration.pulses, (std::vector<int>{50, RecordingVibration::kDefaultMilliseconds, 20}));
    vibration.Cancel();
    EXPECT_EQ(vibration.stopCount, 1);
}

TEST(Vibration, RecordingNeverGrowsPastWhatItReserved) {
    RecordingVibration vibration;
    // Read before the first pulse, so an equal capacity at the end shows the list never had to
    // grow. pulseCount still counts the ten pulses beyond kKept.
    const size_t capacity = vibration.pulses.capacity();
    for (int i = 0; i < RecordingVibration::kKept + 10; ++i) vibration.Vibrate(5);
    EXPECT_EQ(vibration.pulseCount, RecordingVibration::kKept + 10);
    EXPECT_EQ(vibration.pulses.size(), capacity);
    EXPECT_EQ(vibration.pulses.capacity(), capacity);
}

// A pad's pulse is long enough to be felt, never drones, and a longer request rumbles
// at least as hard as a shorter one.
TEST(GamepadVibration, ShortPulsesAreStretchedToWhatAPadCanShow) {
    const GamepadVibration::Rumble fire = GamepadVibration::RumbleFor(25);
    const GamepadVibration::Rumble far = GamepadVibration::RumbleFor(20);
    const GamepadVibration::Rumble near = GamepadVibration::RumbleFor(50);
    const GamepadVibration::Rumble buzz = GamepadVibration::RumbleFor(400);
    for (const auto& r : {fire, far, near, buzz}) {
        EXPECT_GE(r.milliseconds, 70);
        EXPECT_LE(r.milliseconds, 400);
        EXPECT_GT(r.low, 0.0f);
        EXPECT_LE(r.low, 1.0f);
        EXPECT_GT(r.high, 0.0f);
        EXPECT_LE(r.high, 1.0f);
    }
    // Requests of 20 and 50 must stay distinct, so a plain clamp to the minimum of 70 would fail
    // here by giving 70 for both.
    EXPECT_GT(near.milliseconds, far.milliseconds);
    EXPECT_GT(near.low, far.low);
    EXPECT_GE(fire.low, far.low);
    EXPECT_FLOAT_EQ(buzz.low, 1.0f);
}
