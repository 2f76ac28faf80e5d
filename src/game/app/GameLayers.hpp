#pragma once

#include <cstdint>

namespace engine {
class PhysicsWorld;
}

namespace game {

// The game's physics layers and which of them collide.
struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int Ground = 1;
    static constexpr int Rider = 2;
    static constexpr int Ragdoll = 3;
    static constexpr int Weapon = 4;
    static constexpr int Dispose = 5;
    static constexpr int Projectile = 6;
    static constexpr int Trap = 7;
    static constexpr int Pickup = 8;
    static constexpr int Trigger = 9;
    // A rider's catchers: what breaks crate walls and collects stars (Pickup zones only).
    static constexpr int Sensor = 10;
    // Traps that lie on the track and hurt only what rides through them (spikes, pools,
    // fire): they feel the bikes alone, not every limb of every figure.
    static constexpr int TrapZone = 11;

    static constexpr uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

    static void Configure(engine::PhysicsWorld& world);
    // What a rider's landing probe and the bots' ground probes see.
    static uint32_t GroundMask() { return Bit(Ground); }
    // What the bots' trap scan sees.
    static uint32_t TrapScanMask() { return Bit(Trap) | Bit(TrapZone); }
    // Where a spawning bot may be placed: ground, and traps so they can be skipped.
    static uint32_t GroundSearchMask(const engine::PhysicsWorld&) {
        return Bit(Ground) | Bit(Trap) | Bit(TrapZone);
    }
};

}  // namespace game
