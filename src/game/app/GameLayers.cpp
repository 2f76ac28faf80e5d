#include "game/app/GameLayers.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace game {

void GameLayers::Configure(engine::PhysicsWorld& world) {
    const char* names[] = {"Default",    "Ground", "Rider",  "Ragdoll", "Weapon", "Dispose",
                           "Projectile", "Trap",   "Pickup", "Trigger", "Sensor", "TrapZone"};
    for (int i = 0; i < 12; ++i) world.SetLayerName(i, names[i]);
    // Start from nothing colliding, then allow what the game needs.
    for (int a = 0; a < 32; ++a) {
        for (int b = 0; b < 32; ++b) world.SetLayerCollision(a, b, false);
    }
    auto allow = [&](int a, int b) { world.SetLayerCollision(a, b, true); };
    allow(Default, Default);
    allow(Default, Ground);
    allow(Rider, Ground);    // bikes pass through each other
    allow(Ragdoll, Ground);  // loose figures fall onto the track
    allow(Trigger, Rider);   // goals see bikes
    allow(Weapon, Rider);    // a mounted blade touches riders
    allow(Weapon, Ragdoll);
    allow(Dispose, Ground);  // dropped weapons tumble on the track
    allow(Projectile, Rider);
    allow(Projectile, Ragdoll);
    allow(Projectile, Ground);
    allow(Trap, Rider);
    allow(Trap, Ragdoll);
    allow(TrapZone, Rider);
    allow(Pickup, Rider);
    allow(Pickup, Sensor);  // crate walls and stars feel a rider's catchers
}

}  // namespace game
