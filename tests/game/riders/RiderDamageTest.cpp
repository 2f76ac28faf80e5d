/*
 * Drives riders through damage, burning, poison, mud, ice, shields, knock-backs, boosters, weapon
 * slots and death, and checks the state, sounds and effects that follow. Tests on DamageTest run
 * inside a started race with the player and a bot; those on LoneBotTest reuse one pooled bot
 * outside any level, so that it can die hundreds of times. A test changes a rider directly, steps
 * the fixture's clock, 60 frames to the second, and reads the rider again. Chance is handled by
 * seeding the scene's random source or by accepting a range of counts. Sound counts run on through
 * a test, so several checks compare with a count taken earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/combat/Mine.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/AIManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/RiderStatusLook.hpp"
#include "game/riders/ShieldBubble.hpp"
#include "game/ui/GameUI.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using engine::Mathf;
using testing_support::GameFixture;

namespace {

// A weapon that counts what its rider does with it.
class TestWeapon : public WeaponAbstract {
public:
    int setUps = 0;
    int uses = 0;
    int disposes = 0;
    // The joint handed over at the last SetUp; the slot test compares it with the rider's own
    // holders.
    engine::HingeJoint2D* holder = nullptr;

    void SetUp(BikeControllerAbstract* rider, engine::HingeJoint2D* joint,
               const std::string& targetTag) override {
        WeaponAbstract::SetUp(rider, joint, targetTag);
        ++setUps;
        holder = joint;
    }
    // Leaves out the base call, unlike SetUp and Dispose, so a use is counted and nothing is
    // fired.
    void Use() override { ++uses; }
    void Dispose() override {
        WeaponAbstract::Dispose();
        ++disposes;
    }
};

// Hands out test weapons and remembers the kinds asked for.
class TestWeaponManager : public WeaponManager {
public:
    std::vector<int> kinds;
    WeaponAbstract* Get(int kind) override {
        kinds.push_back(kind);
        auto* w = scene().CreateObject("TestWeapon")->AddComponent<TestWeapon>();
        // Only the kind is set here; weaponType, the slot, keeps its default. The booster test
        // expects such a weapon to end up in slot 0.
        w->type = static_cast<Weapon>(kind);
        return w;
    }
};

// A race on level 1, past its countdown, the player on the ground and the bot beside it.
class DamageTest : public ::testing::Test {
protected:
    // The order matters: the player becomes active when the countdown ends, within 8 seconds, and
    // may still be in the air, so the wait for the ground comes last. Tests that need riding speed
    // must still let it drive for a while.
    void SetUp() override {
        GameController::Instance->SetUp(1, false, false);
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        fx.ClearArmoury();
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isGround; }, 60));
    }
    PlayerController& p() { return *PlayerController::Instance; }
    ArenaLevelMap& arena() {
        return *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    }
    BotController& bot() { return *arena().bots.front(); }
    TestWeapon* MakeWeapon(int slot, Weapon kind = Weapon::SubmachineGun) {
        auto* w = fx.scene().CreateObject("TestWeapon")->AddComponent<TestWeapon>();
        w->weaponType = slot;
        w->type = kind;
        return w;
    }
    // Health lost in each frame that lost any, over `frames` frames of `each`.
    std::vector<float> Drops(BikeControllerAbstract& r, int frames, const std::function<void()>& each = {}) {
        // Health is read before `each` runs, so a hit made by `each` and a tick during the same
        // frame add up to one entry. The size is therefore a number of frames, not of hits: hits
        // of 1 and 5 in one frame give a single 6.
        std::vector<float> drops;
        for (int i = 0; i < frames; ++i) {
            const float before = r.currentHealth;
            if (each) each();
            fx.Step(1);
            if (r.currentHealth < before) drops.push_back(before - r.currentHealth);
        }
        return drops;
    }
    GameFixture fx;
};

// A bot out of the pool with no level around it: it can die as often as a test likes
// without the arena counting kills.
class LoneBotTest : public ::testing::Test {
protected:
    // The same bot comes back on each call, set up anew with the first configuration. A reference
    // from an earlier call therefore still points to it, which the tests on a second life rely on.
    BotController& Fresh(bool boss) {
        if (b == nullptr) b = AIManager::Instance->Get();
        b->Configure(AIManager::Instance->config.Get(0));
        if (boss) {
            b->SetUpBoss({0.0f, 50.0f, 0.0f}, "Player");
        } else {
            b->SetUp({0.0f, 50.0f, 0.0f}, "Player");
        }
        return *b;
    }
    GameFixture fx;
    BotController* b = nullptr;
};

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

}  // namespace

// --- OnDamaged ------------------------------------------------------------------------

TEST_F(LoneBotTest, ACriticalHeadShotOfTenTakesThirty) {
    // Every head shot doubles; one in about fifty is also critical (1.5 times more).
    std::set<int> drops;
    int criticals = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        BotController& bot = Fresh(false);
        // Seeded after the set-up, so that whatever the set-up draws cannot shift the rolls made
        // by the hit.
        fx.scene().random.Seed(seed);
        const float before = bot.currentHealth;
        bot.OnDamaged(nullptr, nullptr, 10.0f, false, false, true);
        const float lost = before - bot.currentHealth;
        drops.insert(static_cast<int>(std::lround(lost)));
        if (Near(lost, 30.0f)) ++criticals;
    }
    // 10 doubled is 20, and 20 times 1.5 is 30; no other loss may occur. One in fifty of 400 hits
    // makes about 8 criticals, so the bounds of 3 to 19 leave room for chance.
    EXPECT_EQ(drops, (std::set<int>{20, 30}));
    EXPECT_GT(criticals, 2);
    EXPECT_LT(criticals, 20);
}

TEST_F(LoneBotTest, AHitLeavingLessThanOneHealthKillsAtOnceWithExactlyNone) {
    BotController& bot = Fresh(false);
    bot.currentHealth = 5.5f;
    fx.scene().random.Seed(3);
    // 5.5 less 5 leaves 0.5, which is below one and is brought down to 0. A critical hit of 7.5
    // would kill as well, so the result does not hang on the roll.
    bot.OnDamaged(nullptr, nullptr, 5.0f, false, false, false);
    EXPECT_FLOAT_EQ(bot.currentHealth, 0.0f);
    EXPECT_TRUE(bot.isDead);
    EXPECT_FALSE(bot.IsFigureHeld());
    // A dead rider takes no more.
    bot.OnDamaged(nullptr, nullptr, 5.0f, false, false, false);
    EXPECT_FLOAT_EQ(bot.currentHealth, 0.0f);
}

TEST_F(LoneBotTest, AHeadShotOnAWeakBotNeverCallsTheAnnouncer) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        BotController& bot = Fresh(false);
        // The limit here is 2 * 10 + 20 = 40, so 39 lies just under it.
        bot.currentHealth = 39.0f;  // less than twice the damage plus 20
        fx.scene().random.Seed(seed);
        bot.OnDamaged(nullptr, nullptr, 10.0f, false, false, true);
    }
    EXPECT_EQ(fx.audio().CountPlays("headShot"), 0);
    EXPECT_GT(fx.audio().CountPlays("headShotHit"), 0);  // the hit itself still sounds
    // The same seeds on a bot with its full health must reach the announcer, or the zero above
    // would prove nothing. The loop stops at the first call, hence a count of exactly 1.
    for (uint64_t seed = 1; seed <= 40 && fx.audio().CountPlays("headShot") == 0; ++seed) {
        BotController& bot = Fresh(false);
        fx.scene().random.Seed(seed);
        bot.OnDamaged(nullptr, nullptr, 10.0f, false, false, true);
    }
    EXPECT_EQ(fx.audio().CountPlays("headShot"), 1);
}

TEST_F(DamageTest, AContinuousSourceHurtsAtMostOnceEveryTenthOfASecond) {
    PlayerController& r = p();
    r.maxHealth = r.currentHealth = 10000.0f;
    // A hit is offered in each of 60 frames, but a tenth of a second is 6 frames, so at most 10
    // get through. The lower bound of 8 allows for gaps that come out a frame longer. The large
    // health keeps the rider alive throughout.
    const std::vector<float> continuous =
        Drops(r, 60, [&] { r.OnDamaged(nullptr, nullptr, 1.0f, false, true, false); });
    EXPECT_GE(continuous.size(), 8u);
    EXPECT_LE(continuous.size(), 10u);
    // Other sources are not held back.
    const std::vector<float> plain =
        Drops(r, 30, [&] { r.OnDamaged(nullptr, nullptr, 1.0f, false, false, false); });
    EXPECT_EQ(plain.size(), 30u);
}

TEST_F(DamageTest, HitsOnThePlayerUpdateTheHudAndShakeTheBikeAtMostTwiceASecond) {
    PlayerController& r = p();
    r.maxHealth = r.currentHealth = 10000.0f;
    const int blood = fx.audio().CountPlays("bloodSquish1") + fx.audio().CountPlays("bloodSquish2");
    float tilt = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {  // a hit every frame for a second
        r.OnDamaged(nullptr, nullptr, 1.0f, false, false, false);
        fx.Step(1);
        // DeltaAngle gives the shortest turn from level, so a rotation of 359 counts as 1 degree
        // and not as a huge tilt. The largest value is kept because the shake swings back.
        tilt = std::max(tilt, std::fabs(Mathf::DeltaAngle(0.0f, r.GetRB()->rotation())));
    }
    // Either of two sounds may play for a hit, so both are summed. With half a second between
    // them, one second of hits gives two, or a third at the very end.
    const int squishes =
        fx.audio().CountPlays("bloodSquish1") + fx.audio().CountPlays("bloodSquish2") - blood;
    EXPECT_GE(squishes, 2);
    EXPECT_LE(squishes, 3);
    EXPECT_GT(tilt, 5.0f);  // the bike itself shook
}

TEST_F(DamageTest, AMineOrRocketKnocksTheRiderUpUnlessShielded) {
    PlayerController& r = p();
    auto* mine = fx.scene().CreateObject("Mine")->AddComponent<Mine>();
    // The mine is never laid or set off; passing it as the source is enough to get the knock-up.
    r.OnDamaged(mine, nullptr, 5.0f, false, false, false);
    EXPECT_TRUE(r.isKnockingBack);
    EXPECT_GT(r.GetRB()->velocity().y, 8.0f);
    const float y = r.BodyPosition().y;
    fx.StepSeconds(0.15);
    EXPECT_GT(r.BodyPosition().y, y + 0.5f);
    fx.StepSeconds(1.5);
    EXPECT_FALSE(r.isKnockingBack);

    // The first knock-up is over by now, so a flag found true after the next hit could only come
    // from that hit.
    r.ShieldUp();
    const float health = r.currentHealth;
    r.OnDamaged(mine, nullptr, 5.0f, false, false, false);
    EXPECT_FALSE(r.isKnockingBack);
    EXPECT_FLOAT_EQ(r.currentHealth, health);
}

// --- status effects ---------------------------------------------------------------------

TEST_F(DamageTest, BurnTicksFiveTimesAboutASecondApartAndASecondBurnRestartsIt) {
    PlayerController& r = p();
    r.maxHealth = r.currentHealth = 1000.0f;
    r.Burn(2.0f);
    // The flames and their glow, embers and smoke.
    const auto fire = r.firePS->gameObject()->GetComponentsInChildren<engine::ParticleSystem>();
    EXPECT_EQ(fire.size(), 4u);
    for (const engine::ParticleSystem* ps : fire) EXPECT_TRUE(ps->isEmitting());
    // 54 frames are 0.9 seconds, just short of the first tick; the 60 after them reach 1.9 seconds
    // and so hold exactly one.
    std::vector<float> drops = Drops(r, 54);  // the first tick comes about a second after ignition
    EXPECT_TRUE(drops.empty());
    drops = Drops(r, 60);
    ASSERT_EQ(drops.size(), 1u);
    // Burnt again: five fresh ticks of the new damage, not the rest of the old ones plus five.
    r.Burn(7.0f);
    // One tick was used, leaving four. Adding instead of restarting would make nine; the seven
    // seconds that follow are long enough to show any extra tick.
    EXPECT_EQ(r.burnCount, 5);
    drops = Drops(r, 60 * 7);
    ASSERT_EQ(drops.size(), 5u);
    // A tick can be critical too: 7 * 1.5 = 10.5.
    for (float d : drops) EXPECT_TRUE(Near(d, 7.0f) || Near(d, 10.5f)) << d;
    for (const engine::ParticleSystem* ps : fire) EXPECT_FALSE(ps->isEmitting());
}

TEST_F(DamageTest, PoisonTicksAtOnceThenEverySecondInThePoisonColour) {
    PlayerController& r = p();
    r.maxHealth = r.currentHealth = 1000.0f;
    r.Poison(4.0f);
    EXPECT_TRUE(r.poisonPS->isEmitting());
    EXPECT_EQ(fx.audio().CountPlays("toxicBubble"), 1);
    const std::vector<float> first = Drops(r, 2);  // the next physics step
    ASSERT_EQ(first.size(), 1u);
    fx.StepSeconds(0.3);
    // The rider turns the poison's green.
    const engine::Color body = r.parts.looks[static_cast<size_t>(FigurePart::Body)]->color;
    EXPECT_LT(body.r, 0.85f);
    EXPECT_LT(body.b, 0.5f);
    EXPECT_GT(body.g, body.r);
    const std::vector<float> rest = Drops(r, 60 * 4);
    // Three ticks in all, at about 0, 1 and 2 seconds: the first was taken above, so two remain
    // although the wait is four seconds long.
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_FALSE(r.poisonPS->isEmitting());
    // The tint fades out after the last tick, and the comparison is with pure white, so the fade
    // has to be complete.
    fx.StepSeconds(0.6);
    EXPECT_EQ(r.parts.looks[static_cast<size_t>(FigurePart::Body)]->color, engine::Color::White());
}

TEST_F(DamageTest, MudSlowsForAboutThreeSecondsAndASecondDoseRestartsIt) {
    PlayerController& r = p();
    // The rider has only just landed, and needs this second to reach the speed that the mud then
    // cuts.
    fx.StepSeconds(1.0);
    r.Mud();
    EXPECT_FLOAT_EQ(r.slowRatio, 0.7f);
    EXPECT_TRUE(r.mudObj->activeSelf());
    fx.StepSeconds(0.5);
    EXPECT_NEAR(r.GetRB()->velocity().x, r.maxSpeed * 0.7f, 0.05f);
    fx.StepSeconds(1.5);
    r.Mud();  // 2 s in: three more seconds from now
    fx.StepSeconds(2.5);
    // 4.5 seconds after the first dose and 2.5 after the second: still slow only because the
    // second began the three seconds afresh. One more second takes it past the end.
    EXPECT_FLOAT_EQ(r.slowRatio, 0.7f);
    fx.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(r.slowRatio, 1.0f);
    EXPECT_FALSE(r.mudObj->activeSelf());
}

TEST_F(DamageTest, AFrozenRiderStandsStillAndCanNeitherJumpNorFire) {
    PlayerController& r = p();
    TestWeapon* gun = MakeWeapon(0);
    r.AttachWeapon(gun);
    fx.StepSeconds(1.0);
    r.Freeze();
    EXPECT_TRUE(r.parts.iceBlock->activeSelf());
    EXPECT_EQ(fx.audio().CountPlays("iceForming"), 1);
    fx.StepSeconds(0.3);
    const float x = r.BodyPosition().x;
    // Cleared by hand so that the check below shows the refused call did not set it.
    r.isUsingPrimaryWeapon = false;
    r.Jump();
    r.UsePrimaryWeapon();
    fx.StepSeconds(0.5);
    EXPECT_NEAR(r.BodyPosition().x, x, 0.05f);
    EXPECT_TRUE(r.isGround);
    EXPECT_EQ(gun->uses, 0);
    EXPECT_FALSE(r.isUsingPrimaryWeapon);
    // The ice thaws after about three seconds, in a burst of shards; then it rides again.
    ASSERT_TRUE(fx.StepUntil([&] { return r.slowRatio == 1.0f; }, 60 * 3));
    EXPECT_FALSE(r.parts.iceBlock->activeSelf());
    EXPECT_TRUE(r.parts.iceShatter->isPlaying());
    r.UsePrimaryWeapon();
    EXPECT_EQ(gun->uses, 1);
    r.Jump();
    EXPECT_FALSE(r.isGround);
}

TEST_F(DamageTest, TheShieldRefusesDamageAndStatusesAndTheTicksStillRunOut) {
    PlayerController& r = p();
    r.Burn(5.0f);
    r.Poison(5.0f);
    // Burn and poison come first because a raised shield would refuse them. No frame passes in
    // between, so even the poison's immediate tick meets the shield and health stays exactly as it
    // was.
    r.UseBooster(1);  // the player's shield booster: 5 s
    EXPECT_FLOAT_EQ(r.shieldDuration, 5.0f);
    EXPECT_TRUE(r.shieldObj->activeSelf());
    const float health = r.currentHealth;
    r.OnDamaged(nullptr, nullptr, 30.0f, false, false, true);
    r.Mud();
    r.Freeze();
    r.Burn(9.0f);
    EXPECT_FLOAT_EQ(r.slowRatio, 1.0f);
    EXPECT_FALSE(r.parts.iceBlock->activeSelf());
    EXPECT_EQ(r.slowCount, 0);
    fx.StepSeconds(4.5);
    EXPECT_FLOAT_EQ(r.currentHealth, health);
    // The ticks were used up behind the shield all the same: the poison's three and four of
    // the burn's five.
    EXPECT_EQ(r.toxicCount, 0);
    // Burn ticks at about 1, 2, 3 and 4 seconds fall within the 4.5 seconds, and 5 - 4 = 1 is
    // left.
    EXPECT_EQ(r.burnCount, 1);
    EXPECT_GT(r.shieldBubble->opacity(), 0.0f);
    ASSERT_TRUE(fx.StepUntil([&] { return !r.isShielding; }, 60));
    // The bubble fades away, then hides.
    EXPECT_TRUE(r.shieldObj->activeSelf());
    fx.StepSeconds(0.5);
    EXPECT_FALSE(r.shieldObj->activeSelf());
    r.OnDamaged(nullptr, nullptr, 10.0f, false, false, false);
    EXPECT_LT(r.currentHealth, health);
}

TEST_F(DamageTest, AKnockBackThrowsTheBikeAndTheDriveTakesOverASecondLater) {
    PlayerController& r = p();
    fx.StepSeconds(1.0);
    const float x = r.BodyPosition().x;
    r.OnKnockBack(true);
    EXPECT_TRUE(r.isKnockingBack);
    const engine::Vector2 v = r.GetRB()->velocity();
    EXPECT_LT(v.x, -5.0f);
    EXPECT_GT(v.y, 5.0f);
    // Calling with true threw the bike backwards. Had this second call been accepted it would have
    // set a new velocity, so an unchanged x shows the refusal.
    r.OnKnockBack(false);  // refused while the first runs
    EXPECT_FLOAT_EQ(r.GetRB()->velocity().x, v.x);
    fx.StepSeconds(0.3);
    EXPECT_LT(r.BodyPosition().x, x - 1.0f);
    fx.StepSeconds(1.0);
    EXPECT_FALSE(r.isKnockingBack);
    const float back = r.BodyPosition().x;
    fx.StepSeconds(1.0);
    EXPECT_GT(r.BodyPosition().x, back + 1.5f);  // riding forward again
}

// --- boosters and pickups ---------------------------------------------------------------------

TEST_F(DamageTest, BoostersAndPickups) {
    PlayerController& r = p();
    struct GasCase {
        float tank;
        float start;
        float expected;
    };
    // The booster adds 0.2 and caps the result at 1.0 whatever the tank holds: 0.1 becomes 0.3,
    // 0.9 becomes 1.0 even in a tank of 2, and 1.5 comes down to 1.0.
    for (const GasCase& c : {GasCase{1.0f, 0.1f, 0.3f}, GasCase{1.0f, 0.9f, 1.0f}, GasCase{2.0f, 0.9f, 1.0f},
                             GasCase{2.0f, 1.5f, 1.0f}}) {
        SCOPED_TRACE(c.tank);
        r.maxThrottleValue = c.tank;
        r.throttleValue = c.start;
        r.UseBooster(3);  // 0.2 of gas for the player
        EXPECT_FLOAT_EQ(r.throttleValue, c.expected);
        EXPECT_TRUE(r.energyPS->isPlaying());
    }
    r.maxThrottleValue = 1.0f;
    // Ids 0 and 4 both heal a fifth of maxHealth, capped at full: from 0.9 the rider ends at 1.0,
    // from 0.5 at 0.7.
    for (int id : {0, 4}) {
        SCOPED_TRACE(id);
        r.currentHealth = r.maxHealth * 0.9f;
        const int hearts = fx.audio().CountPlays("upgradeheart");
        r.UseBooster(id);
        EXPECT_FLOAT_EQ(r.currentHealth, r.maxHealth);
        EXPECT_TRUE(r.heartPS->isPlaying());
        EXPECT_EQ(fx.audio().CountPlays("upgradeheart"), hearts + 1);
        r.currentHealth = r.maxHealth * 0.5f;
        r.UseBooster(id);
        EXPECT_FLOAT_EQ(r.currentHealth, r.maxHealth * 0.7f);
    }
    // A bot's health pickup moves its bar.
    BotController& b = bot();
    b.currentHealth = b.maxHealth * 0.5f;
    b.UseBooster(4);
    // The bar slides left as health falls: x is 5 * share - 5, so 0 when full, -5 when empty and
    // -1.5 at the 0.7 reached here.
    EXPECT_NEAR(b.healthBar->localPosition().x, 5.0f * 0.7f - 5.0f, 1e-4f);
    const float health = r.currentHealth;
    r.UseBooster(7);  // no such booster
    EXPECT_FLOAT_EQ(r.currentHealth, health);
}

TEST_F(DamageTest, TheWeaponBoosterMountsAKindUpToTheMlg) {
    // Adding the component makes it WeaponManager::Instance, as the assertion confirms; it has to
    // happen before the first booster, which asks that instance for its weapon.
    auto* manager = fx.scene().CreateObject("TestWeapons")->AddComponent<TestWeaponManager>();
    ASSERT_EQ(WeaponManager::Instance.get(), manager);
    // Sixty seeds are enough for both ends of the range, kind 0 and the MLG, to turn up.
    // SelectWeaponBooster afterwards names its kind and leaves nothing to chance.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        fx.scene().random.Seed(seed);
        p().UseBooster(2);
    }
    ASSERT_EQ(manager->kinds.size(), 60u);
    EXPECT_EQ(*std::min_element(manager->kinds.begin(), manager->kinds.end()), 0);
    EXPECT_EQ(*std::max_element(manager->kinds.begin(), manager->kinds.end()), static_cast<int>(Weapon::MLG));
    p().SelectWeaponBooster(static_cast<int>(Weapon::PoisonGun));
    EXPECT_EQ(manager->kinds.back(), static_cast<int>(Weapon::PoisonGun));
    EXPECT_TRUE(p().IsWeaponReady(0));
}

// --- weapon slots ---------------------------------------------------------------------------------

TEST_F(DamageTest, WeaponSlotsMountFireAndDrop) {
    PlayerController& r = p();
    GameUI& hud = *GameUI::Instance;
    EXPECT_FALSE(r.IsWeaponReady(0));
    TestWeapon* first = MakeWeapon(0, Weapon::Crossbow);
    r.AttachWeapon(first);
    EXPECT_TRUE(r.IsWeaponReady(0));
    EXPECT_FALSE(r.IsWeaponReady(1));
    EXPECT_EQ(first->setUps, 1);
    EXPECT_EQ(first->parent, &r);
    EXPECT_EQ(first->holder, r.weaponHolder[0]);
    EXPECT_EQ(first->target, "Enemy");
    EXPECT_EQ(hud.weaponSlots[0], static_cast<int>(Weapon::Crossbow));

    // An occupied slot drops its weapon first.
    TestWeapon* second = MakeWeapon(0, Weapon::Saw);
    r.AttachWeapon(second);
    EXPECT_EQ(first->disposes, 1);
    EXPECT_EQ(r.weapons[0], second);
    EXPECT_EQ(hud.weaponSlots[0], static_cast<int>(Weapon::Saw));

    TestWeapon* rear = MakeWeapon(1, Weapon::RocketLauncher);
    r.AttachWeapon(rear);
    EXPECT_EQ(rear->holder, r.weaponHolder[1]);
    r.UsePrimaryWeapon();
    r.UseSecondaryWeapon();
    EXPECT_EQ(second->uses, 1);
    EXPECT_EQ(rear->uses, 1);
    EXPECT_TRUE(r.isUsingPrimaryWeapon && r.isUsingSecondaryWeapon);
    // Entry 3 of canPress governs the primary weapon: while it is false the call returns without
    // reaching the weapon, so the count stays at 1.
    r.canPress[3] = false;  // a control switched off (the tutorial)
    r.UsePrimaryWeapon();
    EXPECT_EQ(second->uses, 1);
    r.canPress[3] = true;

    // The weapon's own drop keeps the slot's reference; the slot's drop empties it.
    r.DisposeSecondaryWeapon();
    // The weapon's drop brings its count to 1 while the slot still reports ready. Dispose(1) then
    // drops the same weapon again, making 2, clears the slot and sets the HUD entry to -1; a
    // further call finds no weapon and the count stays at 2.
    EXPECT_EQ(rear->disposes, 1);
    EXPECT_TRUE(r.IsWeaponReady(1));
    r.Dispose(1);
    EXPECT_FALSE(r.IsWeaponReady(1));
    EXPECT_EQ(hud.weaponSlots[1], -1);
    r.Dispose(1);  // empty: nothing
    EXPECT_EQ(rear->disposes, 2);

    // A bot's weapons leave the player's HUD alone.
    hud.weaponSlots[0] = 99;
    bot().AttachWeapon(MakeWeapon(0));
    EXPECT_EQ(hud.weaponSlots[0], 99);
    EXPECT_EQ(bot().weapons[0]->target, "Player");

    // Death drops whatever is mounted; the next life starts with empty slots.
    r.Dead();
    EXPECT_EQ(second->disposes, 1);
    r.SetUp({0, 0, 0}, "Enemy");
    EXPECT_FALSE(r.IsWeaponReady(0));
}

// --- death --------------------------------------------------------------------------------

TEST_F(LoneBotTest, ABotBlowsUpSixTimesInTenAndABossEveryTime) {
    auto explodes = [&](bool boss) {
        BotController& bot = Fresh(boss);
        const int blasts = fx.audio().CountPlays("explosion1") + fx.audio().CountPlays("explosion2") +
                           fx.audio().CountPlays("explosion3");
        bot.OnDamaged(nullptr, nullptr, 1000.0f, false, false, false);
        // The blast follows the death after a short delay, so the bot is looked at 0.45 seconds
        // later. Fire and sound must agree: both or neither. The sound is compared with the count
        // before the kill because earlier rounds have already added to it.
        fx.StepSeconds(0.45);
        const bool burning = bot.firePS->isEmitting();
        const bool heard = fx.audio().CountPlays("explosion1") + fx.audio().CountPlays("explosion2") +
                               fx.audio().CountPlays("explosion3") >
                           blasts;
        EXPECT_EQ(burning, heard);
        return burning;
    };
    int bots = 0;
    for (int i = 0; i < 250; ++i) bots += explodes(false) ? 1 : 0;
    EXPECT_GT(bots, 125);  // 150 expected; 3 standard deviations is about 23
    EXPECT_LT(bots, 175);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(explodes(true));
}

TEST_F(LoneBotTest, ARiderSetUpAgainBeforeItsBlastIsNotBlownUp) {
    BotController& bot = Fresh(true);
    bot.OnDamaged(nullptr, nullptr, 1000.0f, false, false, false);
    // A boss blows up every time, so the missing fire below can only come from this set-up
    // cancelling the pending blast. Here `bot` is the same rider, now in its second life.
    Fresh(false);
    fx.StepSeconds(0.5);
    EXPECT_FALSE(bot.firePS->isEmitting());
    EXPECT_NEAR(bot.GetRB()->rotation(), 0.0f, 1e-3f);
}

TEST_F(LoneBotTest, TheFigureFliesOffAndTheWreckSpinsThenANewLifeRidesUpright) {
    BotController& bot = Fresh(true);  // set up, not yet racing: killed on the start line
    fx.StepSeconds(0.2);
    std::vector<engine::Vector2> figure;
    for (engine::Transform* part : bot.parts.figureParts) figure.push_back(part->position().xy());
    const engine::Vector2 seat = bot.BodyPosition().xy();
    bot.OnDamaged(nullptr, nullptr, 1000.0f, false, false, false);
    EXPECT_FALSE(bot.IsFigureHeld());
    float turned = 0.0f;
    float start = bot.GetRB()->rotation();
    for (int frame = 0; frame < 60; ++frame) {
        fx.Step(1);
        // The largest turn is kept, since a spinning wreck may be near its starting angle in the
        // last frame.
        turned = std::max(turned, std::fabs(bot.GetRB()->rotation() - start));
    }
    EXPECT_GT(turned, 45.0f);
    // Every part of the figure has come away from where it sat, and the torso is well off the bike.
    const engine::Vector2 drop = bot.BodyPosition().xy() - seat;
    for (size_t i = 0; i < figure.size(); ++i) {
        // The bike's own movement is taken off, so a part that merely falls along with it scores
        // nothing: if both drop by 3 the result is 0. Only a part that has left its seat passes
        // 0.5.
        const engine::Vector2 moved = bot.parts.figureParts[i]->position().xy() - figure[i] - drop;
        EXPECT_GT(moved.Magnitude(), 0.5f) << i;
    }
    EXPECT_GT((bot.GetStickmanRB()->position() - bot.BodyPosition().xy()).Magnitude(), 1.5f);

    // Set up again, the bike is welded straight: it rides level.
    Fresh(false);
    EXPECT_TRUE(bot.IsFigureHeld());
    EXPECT_FLOAT_EQ(bot.GetRB()->rotation(), 0.0f);
    EXPECT_FALSE(bot.firePS->isEmitting());
    // Back in the riding pose: every part where it sat in the first life, as seen from the bike.
    fx.StepSeconds(0.2);
    const engine::Vector2 seatNow = bot.BodyPosition().xy();
    for (size_t i = 0; i < figure.size(); ++i) {
        const engine::Vector2 offset = bot.parts.figureParts[i]->position().xy() - seatNow;
        EXPECT_NEAR(engine::Vector2::Distance(offset, figure[i] - seat), 0.0f, 0.01f) << i;
    }
}

TEST_F(DamageTest, ABotsDeathIsReportedOnceWhateverKeepsHittingIt) {
    RaceRunner runner(fx.world(), 1, 1);
    BotController& b = bot();
    const int coins = GameController::Instance->currentEarnedCoin;
    // Both are started before the kill, so their ticks are still due when the bot dies and must
    // not report it a second time.
    b.Burn(50.0f);
    b.Poison(50.0f);
    runner.Frame();
    b.OnDamaged(nullptr, nullptr, 1000.0f, false, false, false);
    b.OnDamaged(nullptr, nullptr, 1000.0f, false, false, false);
    b.Dead();
    for (int i = 0; i < 60 * 2; ++i) {
        b.OnDamaged(nullptr, nullptr, 10.0f, false, true, false);
        runner.Frame();
    }
    EXPECT_EQ(arena().totalKill, 1);
    // One kill pays 30 plus 5 for each level of the bot, for example 40 at level 2. A second
    // report would pay again and show up here.
    EXPECT_EQ(GameController::Instance->currentEarnedCoin, coins + 30 + 5 * b.level);
    for (int i = 0; i < 60 * 10 && !runner.isDone(); ++i) runner.Frame();
    ASSERT_TRUE(runner.isDone());
    const RunReport report = runner.Report();
    EXPECT_EQ(report.kills, 1);
    EXPECT_EQ(report.outcome, "win");  // the level's only bot: a kill-all win
}

TEST_F(DamageTest, ThePlayersDeathEndsTheRaceOnce) {
    RaceRunner runner(fx.world(), 1, 1);
    PlayerController& r = p();
    // A hit equal to the remaining health is enough to kill. The further hit and the direct call
    // to Dead must then leave the single death event as it is.
    r.OnDamaged(nullptr, nullptr, r.currentHealth, false, false, false);
    EXPECT_TRUE(r.isDead);
    EXPECT_TRUE(GameController::Instance->isLevelDone);
    r.OnDamaged(nullptr, nullptr, 10.0f, false, false, false);
    r.Dead();
    runner.Frame();
    const std::vector<std::string>& events = fx.analytics().events;
    EXPECT_EQ(std::count(events.begin(), events.end(), "Player_Dead_001"), 1);
    EXPECT_TRUE(GameController::Instance->isBulletTime);
    for (int i = 0; i < 60 * 5 && !runner.isDone(); ++i) runner.Frame();
    EXPECT_EQ(runner.Report().outcome, "loss");
}
