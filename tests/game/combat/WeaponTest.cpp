#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/FlameThrower.hpp"
#include "game/combat/LaserGun.hpp"
#include "game/combat/MineLaucher.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponBuilder.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using engine::Vector2;
using engine::Vector3;
using testing_support::GameFixture;

namespace {

constexpr float kStrip = 100.0f;  // height of the quiet test ground, far above the track

// A race on level 2, its bots held back, with the player and one bot moved to a strip of
// flat ground far above the track and held still: the weapons act, the riders do not.
class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::Instance->SetUp(2, false, false);
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        arena = dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
        arena->canGen = false;
        bot = arena->bots[0];
        for (BotController* other : arena->bots) other->isActive = false;
        Strip({{-50, kStrip}, {400, kStrip}});
        Place(0.0f, 40.0f);
    }

    PlayerController& player() { return *PlayerController::Instance; }
    WeaponManager& manager() { return *WeaponManager::Instance; }

    engine::GameObject* Strip(std::vector<Vector2> points) {
        engine::GameObject* g = fx.scene().CreateObject("TestGround");
        g->tag = "Ground";
        g->layer = GameLayers::Ground;
        g->AddComponent<engine::EdgeCollider2D>()->points = std::move(points);
        return g;
    }
    // A wall of ground standing on the strip at x.
    engine::GameObject* Wall(float x) {
        engine::GameObject* w = fx.scene().CreateObject("TestWall");
        w->tag = "Ground";
        w->layer = GameLayers::Ground;
        w->transform().SetPosition({x + 0.25f, kStrip + 2.0f, 0.0f});
        w->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 4.0f};
        return w;
    }
    // The player at x and the bot at botX on the strip, both standing still.
    void Place(float x, float botX) {
        player().isActive = false;
        player().SetPosition({x, kStrip + 0.05f, 0.0f});
        player().GetRB()->SetVelocity({0.0f, 0.0f});
        bot->isActive = false;
        bot->SetPosition({botX, kStrip + 0.05f, 0.0f});
        bot->GetRB()->SetVelocity({0.0f, 0.0f});
        fx.Step(20);
    }
    WeaponAbstract* Give(BikeControllerAbstract& rider, Weapon kind) {
        WeaponAbstract* w = manager().Get(static_cast<int>(kind));
        rider.AttachWeapon(w);
        return w;
    }
    // A pickup where the player's bike is.
    engine::GameObject* PickupAtPlayer(WeaponBuilder::PickupOptions options) {
        engine::GameObject* p =
            WeaponBuilder::BuildPickup(fx.scene(), nullptr, *GameFixture::Content(), options);
        p->transform().SetPosition(player().BodyPosition() + Vector3{0.2f, 0.5f, 0.0f});
        return p;
    }
    engine::GameObject* WeaponPickupAtPlayer(Weapon kind) {
        WeaponBuilder::PickupOptions options;
        options.weapon = kind;
        return PickupAtPlayer(options);
    }
    // Steps until the player holds `kind` in `slot`, then takes the pickup away.
    void Collect(engine::GameObject* pickup, int slot, Weapon kind) {
        ASSERT_TRUE(fx.StepUntil(
            [&] {
                const WeaponAbstract* w = player().weapons[static_cast<size_t>(slot)];
                return w != nullptr && w->type == kind;
            },
            30));
        fx.scene().Destroy(pickup);
        fx.Step(1);
    }
    static bool IsDropped(const WeaponAbstract& w) {
        return w.isDead && w.parent == nullptr && w.gameObject()->layer == GameLayers::Dispose &&
               !w.box->isTrigger;
    }

    GameFixture fx;
    ArenaLevelMap* arena = nullptr;
    BotController* bot = nullptr;
};

}  // namespace

TEST_F(WeaponTest, APickupRefreshesTheKindHeldAndAnotherKindTakesItsOwnSlot) {
    Collect(WeaponPickupAtPlayer(Weapon::SubmachineGun), 0, Weapon::SubmachineGun);
    WeaponAbstract* gun = player().weapons[0];
    EXPECT_EQ(gun->weaponType, 0);
    EXPECT_NEAR(gun->timeOutTimer, manager().primaryTime, 0.1f);
    fx.StepSeconds(2.0);
    EXPECT_NEAR(gun->timeOutTimer, manager().primaryTime - 2.0f, 0.1f);
    const int out = manager().InUse(static_cast<int>(Weapon::SubmachineGun));

    // The same kind again: its time comes back, nothing new is handed out or dropped.
    engine::GameObject* again = WeaponPickupAtPlayer(Weapon::SubmachineGun);
    ASSERT_TRUE(fx.StepUntil([&] { return gun->timeOutTimer > manager().primaryTime - 0.1f; }, 30));
    fx.scene().Destroy(again);
    EXPECT_EQ(player().weapons[0], gun);
    EXPECT_EQ(manager().InUse(static_cast<int>(Weapon::SubmachineGun)), out);
    EXPECT_FALSE(gun->isDead);
    EXPECT_EQ(gun->gameObject()->layer, GameLayers::Weapon);

    // A rear kind goes to the rear slot; the front gun stays.
    Collect(WeaponPickupAtPlayer(Weapon::FrostGun), 1, Weapon::FrostGun);
    EXPECT_EQ(player().weapons[0], gun);
    EXPECT_NEAR(player().weapons[1]->timeOutTimer, manager().secondaryTime, 0.1f);

    // Another front kind replaces the front gun, which is dropped.
    WeaponAbstract* frost = player().weapons[1];
    Collect(WeaponPickupAtPlayer(Weapon::Crossbow), 0, Weapon::Crossbow);
    EXPECT_TRUE(IsDropped(*gun));
    EXPECT_EQ(player().weapons[1], frost);
    EXPECT_EQ(GameUI::Instance->weaponSlots[0], static_cast<int>(Weapon::Crossbow));
    EXPECT_EQ(GameUI::Instance->weaponSlots[1], static_cast<int>(Weapon::FrostGun));
}

TEST_F(WeaponTest, AHealthPickupHealsARiderOnceAndAGasPickupRefuelsItAgainAfterItsPause) {
    player().currentHealth = 50.0f;
    WeaponBuilder::PickupOptions health;
    health.isHealth = true;
    engine::GameObject* heart = PickupAtPlayer(health);
    fx.StepSeconds(3.0);  // standing in it all along, through several grey-outs
    EXPECT_FLOAT_EQ(player().currentHealth, 50.0f + 0.2f * player().maxHealth);
    fx.scene().Destroy(heart);

    player().throttleValue = 0.0f;
    WeaponBuilder::PickupOptions gas;
    gas.isGas = true;
    PickupAtPlayer(gas);
    fx.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(player().throttleValue, player().boosterGasAmount);
    fx.StepSeconds(0.5);  // grey for 0.6 s, and it forgets the rider after 0.5 s
    EXPECT_FLOAT_EQ(player().throttleValue, 2.0f * player().boosterGasAmount);
}

TEST_F(WeaponTest, AWeaponsLifetimeEndsWithItsHudTimerAtZeroAndItIsDroppedThatFrame) {
    WeaponAbstract* gun = Give(player(), Weapon::MLG);
    // A bot's weapon is no business of the HUD.
    Give(*bot, Weapon::FlameThrower);
    GameUI& ui = *GameUI::Instance;
    int frames = 0;
    // The HUD learns the weapon's lifetime from its first report.
    float lastShown = manager().primaryTime;
    while (player().weapons[0] == gun && frames < 60 * 10) {
        fx.Step(1);
        ++frames;
        ASSERT_GE(ui.weaponTimeLeft[0], 0.0f) << "frame " << frames;
        if (player().weapons[0] == gun) {
            EXPECT_LE(ui.weaponTimeLeft[0], lastShown);
            EXPECT_FALSE(gun->isDead) << "expired but still held, frame " << frames;
            lastShown = ui.weaponTimeLeft[0];
        }
        EXPECT_EQ(ui.weaponSlots[1], -1);
    }
    // 7 s of 60 Hz frames: dropped on the frame its time ran out, not one later.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(manager().primaryTime * 60.0f - 0.01f)));
    EXPECT_TRUE(IsDropped(*gun));
    EXPECT_EQ(ui.weaponSlots[0], -1);
    EXPECT_FLOAT_EQ(ui.weaponTimeLeft[0], 0.0f);
    EXPECT_FALSE(player().IsWeaponReady(0));
}

TEST_F(WeaponTest, ASpinningBladeCutsTheBodyItTouchesAtItsOwnRate) {
    // The bot's torso just past the saw's blade.
    Place(0.0f, 1.2f);
    WeaponAbstract* saw = Give(player(), Weapon::Saw);
    const float health = 100000.0f;
    bot->currentHealth = bot->maxHealth = health;
    int cuts = 0;
    float last = health;
    for (int i = 0; i < 60; ++i) {
        fx.Step(1);
        if (bot->currentHealth < last) ++cuts;
        last = bot->currentHealth;
    }
    // One second, the first 0.1 s unarmed, then one cut per `delay` (0.2 s): 4 or 5.
    EXPECT_GE(cuts, 4);
    EXPECT_LE(cuts, 5);
    const float perCut = saw->meleeDamage;
    EXPECT_FLOAT_EQ(perCut, 0.5f * player().baseDamage);
    EXPECT_GE(health - bot->currentHealth, cuts * perCut - 0.01f);
    EXPECT_LE(health - bot->currentHealth, cuts * perCut * 3.0f);  // a critical cut counts 1.5
    // The player's own body, next to the blade as well, is never cut.
    EXPECT_FLOAT_EQ(player().currentHealth, player().maxHealth);
}

TEST_F(WeaponTest, TheLaserBeamStopsAtTheFirstGround) {
    struct Case {
        const char* what;
        bool wall;
        bool expectHurt;
    };
    const Case cases[] = {{"open track", false, true}, {"a wall between", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(0.0f, 8.0f);
        engine::GameObject* wall = nullptr;
        auto* laser = dynamic_cast<LaserGun*>(Give(player(), Weapon::LaserGun));
        ASSERT_NE(laser, nullptr);
        fx.Step(10);
        laser->rotation = 0.0f;  // level, so distances along the beam are distances along x
        fx.Step(2);
        const float muzzleX = laser->tip->position().x;
        if (c.wall) wall = Wall(muzzleX + 6.0f);
        const float health = bot->currentHealth = bot->maxHealth;
        laser->Use();
        fx.StepSeconds(laser->chargeTime + 0.5);
        ASSERT_TRUE(laser->isShooting);
        if (c.wall) {
            EXPECT_NEAR(laser->point.x, 6.0f, 0.05f);
            EXPECT_NEAR(laser->impactTransform->localPosition().x, 6.551f, 0.05f);
            EXPECT_NEAR(laser->lr->GetPosition(1).x, 6.0f, 0.05f);
        } else {
            EXPECT_FLOAT_EQ(laser->point.x, laser->beamLength);
            // The impact sits where the beam first met something: the bot.
            const float hitX = laser->impactTransform->position().x;
            EXPECT_GT(hitX, bot->BodyPosition().x - 1.0f);
            EXPECT_LT(hitX, bot->BodyPosition().x + 1.0f);
        }
        EXPECT_EQ(bot->currentHealth < health, c.expectHurt);
        // The shot ends: the beam goes out and the gun cools down.
        fx.StepSeconds(laser->beamTime);
        EXPECT_FALSE(laser->isShooting);
        fx.Step(2);
        EXPECT_FLOAT_EQ(laser->point.x, 0.0f);
        EXPECT_FALSE(laser->canUse);
        player().Dispose(0);
        if (wall != nullptr) fx.scene().Destroy(wall);
    }
}

TEST_F(WeaponTest, ADroppedWeaponLeavesItsHolderAndTumblesOntoTheTrackOnLayerDispose) {
    WeaponAbstract* gun = Give(player(), Weapon::MLG);
    fx.Step(30);
    engine::HingeJoint2D* holder = player().weaponHolder[0];
    ASSERT_TRUE(holder->isJointActive());
    const Vector2 mounted = gun->rb->position();
    const float held = gun->rb->rotation();
    player().Dispose(0);
    EXPECT_TRUE(IsDropped(*gun));
    for (engine::Transform* child : gun->transform()->children())
        EXPECT_EQ(child->gameObject()->layer, GameLayers::Dispose);
    EXPECT_FALSE(holder->enabled());
    // Tossed up first...
    float highest = mounted.y;
    for (int i = 0; i < 20; ++i) {
        fx.Step(1);
        highest = std::max(highest, gun->rb->position().y);
    }
    EXPECT_GT(highest, mounted.y + 0.1f);
    // ...then it falls onto the track and comes to rest there, turned away from how it was held.
    fx.StepSeconds(2.5);
    EXPECT_LT(gun->rb->position().y, mounted.y);
    EXPECT_GT(gun->rb->position().y, kStrip - 0.05f);
    EXPECT_LT(gun->rb->velocity().Magnitude(), 0.5f);
    EXPECT_GT(std::fabs(gun->rb->rotation() - held), 0.01f);
    EXPECT_FALSE(player().IsWeaponReady(0));
}

TEST_F(WeaponTest, APooledWeaponStartsEveryMountFromItsTemplate) {
    const int kind = static_cast<int>(Weapon::RocketLauncher);
    const int made = manager().PoolSize(kind);
    const float templateDamage = GameFixture::Content()->weapons.rocketLauncher.baseDamage;
    bot->baseDamage = 1.5f;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        WeaponAbstract* w = Give(*bot, Weapon::RocketLauncher);
        EXPECT_FLOAT_EQ(w->baseDamage, templateDamage * 1.5f);
        EXPECT_FLOAT_EQ(w->rotation, GameFixture::Content()->weapons.rocketLauncher.restAngle);
        fx.Step(10);
        EXPECT_TRUE(w->canUse);
        w->rotation = 40.0f;
        // The bot dies with it; the next round hides it, and its slot forgets it.
        bot->Dispose(0);
        manager().ClearUnuse();
        EXPECT_FALSE(w->IsActive());
        EXPECT_EQ(bot->weapons[0], nullptr);
    }
    EXPECT_EQ(manager().PoolSize(kind), made);
}

TEST_F(WeaponTest, ADeadRiderCannotReachTheWeaponItHeldOnceItIsHandedOn) {
    WeaponAbstract* w = Give(*bot, Weapon::SubmachineGun);
    bot->Dead();  // drops it; the slot keeps it until the rider is set up again
    EXPECT_TRUE(IsDropped(*w));
    manager().ClearUnuse();
    EXPECT_EQ(bot->weapons[0], nullptr);
    // The lowest free weapon of the kind: the same one, now the player's.
    WeaponAbstract* again = Give(player(), Weapon::SubmachineGun);
    ASSERT_EQ(again, w);
    fx.Step(5);
    EXPECT_EQ(again->parent, &player());
    EXPECT_FALSE(again->isDead);
    EXPECT_TRUE(player().weaponHolder[0]->isJointActive());
    EXPECT_FALSE(bot->weaponHolder[0]->enabled());
}

TEST_F(WeaponTest, ATapOfTheFlameThrowerBurnsForHalfASecond) {
    Place(0.0f, -1.6f);  // the bot right behind the flame
    auto* flame = dynamic_cast<FlameThrower*>(Give(player(), Weapon::FlameThrower));
    ASSERT_NE(flame, nullptr);
    fx.Step(10);
    const float health = bot->currentHealth = bot->maxHealth = 100000.0f;
    flame->Use();
    fx.StepSeconds(0.4);
    EXPECT_TRUE(flame->isBurning);
    EXPECT_LT(bot->currentHealth, health);
    EXPECT_EQ(bot->burnCount, 5);  // set alight again every frame it stays in the flame
    fx.StepSeconds(0.2);
    EXPECT_FALSE(flame->isBurning);
    const float after = bot->currentHealth;
    fx.StepSeconds(0.5);
    EXPECT_GE(bot->currentHealth, after - flame->baseDamage);  // burn ticks only, a second apart
}

TEST(MineBadge, ShowsTenthsCutRatherThanRounded) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {{2.56f, "2.5s"}, {3.0f, "3s"}, {2.3f, "2.3s"}, {0.04f, "0s"}, {10.99f, "10.9s"}};
    for (const Case& c : cases) EXPECT_EQ(MineLaucher::FormatTime(c.seconds), c.shown) << c.seconds;
}
