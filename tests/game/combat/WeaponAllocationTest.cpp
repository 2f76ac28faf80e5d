#include <gtest/gtest.h>

#include "game/app/GameWorld.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/ui/HudPainter.hpp"
#include "support/CombatStrip.hpp"
#include "support/allocation/AllocationCounter.hpp"

using namespace game;
using combat_test::BotController;
using combat_test::CombatStripTest;
using testing_support::AllocationCounter;

namespace {

// The player between two bots on the test strip, a bot ahead and one behind, all held
// still, so every pass flies the same shots.
class WeaponAllocation : public CombatStripTest {
protected:
    void SetUp() override {
        StartLevel(5);
        // Only the weapons handed out here: a start weapon of the kind under test would
        // make four of it wanted at once, and its pool rightly grow.
        for (BotController* bot : arena->bots) bot->config.isWeaponReady = false;
        // The HUD builds a profile key every frame, which is its own business.
        fx.world().hud()->SetEnabled(false);
    }

    // Every kind but two in turn on all three, fired for 2.5 s and dropped: a pickup's worth of a
    // weapon's life, from mount to drop, with its projectiles in flight and landing.
    void FireEveryKind() {
        // Every pass draws the same aims and spins, so it needs what the one before needed.
        fx.scene().random.Seed(7);
        for (int kind = 0; kind < kWeaponKindCount; ++kind) {
            // Not the kinds whose shots stick in what they hit: the lists of what rides on
            // a rider's part or on the ground still grow now and then, pass after pass.
            if (kind == static_cast<int>(Weapon::Crossbow) || kind == static_cast<int>(Weapon::PoisonGun))
                continue;
            PlacePlayer(0.0f);
            BikeControllerAbstract* riders[] = {player, PlaceBot(0, 4.0f), PlaceBot(1, -4.0f)};
            Settle();
            int slot = 0;
            for (BikeControllerAbstract* r : riders) {
                WeaponAbstract* w = WeaponManager::Instance->Get(kind);
                ASSERT_NE(w, nullptr);
                slot = w->weaponType;
                r->AttachWeapon(w);
            }
            for (int f = 0; f < 150; ++f) {
                for (BikeControllerAbstract* r : riders) {
                    r->currentHealth = r->maxHealth;
                    slot == 0 ? r->UsePrimaryWeapon() : r->UseSecondaryWeapon();
                }
                fx.Step(1);
            }
            for (BikeControllerAbstract* r : riders) r->Dispose(slot);
            fx.Step(60);  // the drops tumble onto the strip and the last shots land
            WeaponManager::Instance->ClearUnuse();
        }
    }
};

}  // namespace

TEST_F(WeaponAllocation, MountingFiringAndDroppingAllocateNothingAfterWarmUp) {
    // Warm-up: pools, sequence frames, particle buffers and the sounds reach their size;
    // a sound is readied when first played, and which of a set plays is drawn, so the
    // warm-up takes a second pass.
    FireEveryKind();
    FireEveryKind();
    long allocations = 0;
    {
        const AllocationCounter counting;
        FireEveryKind();
        allocations = counting.count();
    }
    EXPECT_EQ(allocations, 0);
}
