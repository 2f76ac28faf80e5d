/*
 * Fires projectiles at riders standing on a test strip and checks whom they hurt, where they end
 * and when they go back to their pool. A test places its riders, lets them settle, fires, then
 * steps the game until a flag on the projectile changes or the projectile is no longer in use.
 * Damage is read as the loss from a health of 1000, so a rider has to start its case at full
 * health. Shots are launched with the tag "Enemy", which makes bots the target side and the player
 * the shooter's own side. The last tests turn to the pools themselves: when they grow, what they
 * hand out and how they are cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Bullet.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/BulletSentry.hpp"
#include "game/combat/FrostBullet.hpp"
#include "game/combat/Mine.hpp"
#include "game/combat/PoisonDart.hpp"
#include "game/combat/ProjectileTuning.hpp"
#include "game/combat/Rocket.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/CombatStrip.hpp"

using namespace game;
using engine::Vector3;
using namespace combat_test;

namespace {

class ProjectileTest : public CombatStripTest {
protected:
    // Counts the three clips together, so a test can demand one sound per burst without knowing
    // which clip was played.
    int ExplosionSounds() {
        return fx.audio().CountPlays("explosion1") + fx.audio().CountPlays("explosion2") +
               fx.audio().CountPlays("explosion3");
    }
};

}  // namespace

// --- bullets ------------------------------------------------------------------------------

TEST_F(ProjectileTest, ABulletOnTheHeadIsAHeadShotAndHurtsTwice) {
    // One shot at a bot. The start point is relative to the head or the bike frame, so the rows
    // hold wherever the bot settles.
    struct Case {
        const char* what;
        bool atHead;
        Vector3 from;  // from the spot aimed at
        Vector3 push;
        float expectedLoss;
    };
    // Each shot carries 5 damage: the bike row expects 5 and the head rows 10. In the row from
    // above, counting head and shoulders separately would give 15, so 10 also shows that one
    // bullet hits once.
    const Case cases[] = {
        {"head, from the front", true, {1.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 10.0f},
        // From above the bullet meets the head and the shoulders in the same step.
        {"head, from above", true, {0.0f, 0.45f, 0.0f}, {0.0f, -5.0f, 0.0f}, 10.0f},
        {"bike, from the front", false, {1.2f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotController* bot = PlaceBot(0, 10.0f);
        Settle();
        const Vector3 aim = c.atHead ? HeadOf(bot) : FrameOf(bot);
        auto* bullet = Fire<Bullet>(BulletType::Bullet, aim + c.from, c.push, 5.0f, "Enemy");
        // Waiting for the bullet to leave use, not for a loss of health, also proves that a hit
        // puts it away. A bullet that misses fails here within 30 frames.
        ASSERT_TRUE(fx.StepUntil([&] { return !InUse(bullet); }, 30));
        EXPECT_FLOAT_EQ(1000.0f - bot->currentHealth, c.expectedLoss);
    }
}

TEST_F(ProjectileTest, ABulletPassesTheShootersSideAndTheGroundAndIsPutAwayWhenItsFlightEnds) {
    PlacePlayer(10.0f);
    // The riders have to be at rest before a shot is aimed, because the aim point is read from the
    // rider once and does not follow it.
    Settle();
    // Fired by the player's side through the player, then into the ground.
    auto* bullet = Fire<Bullet>(BulletType::Bullet, FrameOf(player) + Vector3{-1.0f, 0.0f, 0.0f},
                                {5.0f, -1.0f, 0.0f}, 5.0f, "Enemy");
    // The bullet is not stopped early by a condition here: it gets 30 frames to cross the player
    // and sink more than one unit below the strip, which it could not do if the ground stopped it.
    fx.Step(30);
    EXPECT_FLOAT_EQ(player->currentHealth, 1000.0f);
    EXPECT_TRUE(InUse(bullet)) << "flies through the rider and the ground";
    EXPECT_LT(bullet->transform()->position().y, kStrip - 1.0f);
    // A bullet that met nobody does not fly on for the rest of the level.
    const float lifetime = fx.world().content().projectiles.Kind(BulletType::Bullet).lifetime;
    // A whole lifetime is added to the 30 frames already flown, so the flight is certainly over by
    // the check, whatever value the tuning holds.
    fx.StepSeconds(lifetime);
    EXPECT_FALSE(InUse(bullet));
    EXPECT_FALSE(bullet->IsActive());
}

// --- rockets and mines --------------------------------------------------------------------

TEST_F(ProjectileTest, ARocketHurtsOnlyBodiesOfTheTargetSideWithinItsRadiusAndThrowsThemUp) {
    // The rocket comes down at x 10.5. That puts this bot 0.5 from the burst, the far one 2.5 away
    // and the player just 0.2 away, so the player can be spared only for its side, not for its
    // distance.
    BotController* near = PlaceBot(0, 10.0f);
    BotController* far = PlaceBot(1, 13.0f);
    PlacePlayer(10.3f);  // the shooter's own side, in the blast
    Settle();
    // Sounds are compared as a difference, so plays from the setting up of the level do not count.
    const int soundsBefore = ExplosionSounds();
    // Down onto the ground half a unit ahead of the near bot.
    auto* rocket =
        Fire<Rocket>(BulletType::Rocket, {10.5f, kStrip + 1.6f, 0.0f}, {0.0f, -10.0f, 0.0f}, 30.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return rocket->wasExploded; }, 60));
    EXPECT_FLOAT_EQ(1000.0f - near->currentHealth, 30.0f) << "hurt once, whatever it has in reach";
    EXPECT_FLOAT_EQ(far->currentHealth, 1000.0f);
    EXPECT_FLOAT_EQ(player->currentHealth, 1000.0f);
    EXPECT_TRUE(near->isKnockingBack);
    // The knock-back flag is read at the moment of the burst, but the upward speed only two frames
    // later, when physics has had time to act on the throw.
    fx.Step(2);
    EXPECT_GT(near->GetRB()->velocity().y, 3.0f) << "thrown up by the blast";
    EXPECT_FALSE(far->isKnockingBack);
    EXPECT_EQ(ExplosionSounds(), soundsBefore + 1);
}

TEST_F(ProjectileTest, ARocketThatMeetsARiderWithNoBodyInReachStillBursts) {
    BotController* bot = PlaceBot(0, 10.0f);
    Settle();
    // With no push the rocket starts beside the wheel, 0.55 ahead of the bot's position and 0.25
    // above the strip, so it is the touch of the rider that sets it off.
    auto* rocket = Fire<Rocket>(BulletType::Rocket, {10.0f + 0.55f, kStrip + 0.25f, 0.0f}, {0.0f, 0.0f, 0.0f},
                                30.0f, "Enemy");
    // Set after the launch but before the first step, so the burst already works with the small
    // radius.
    rocket->radius = 0.05f;  // too small to reach the torso from the wheel
    ASSERT_TRUE(fx.StepUntil([&] { return rocket->wasExploded; }, 30));
    // Full health here shows that a rocket's damage comes from the bodies its blast finds, not
    // from the rider it touched.
    EXPECT_FLOAT_EQ(bot->currentHealth, 1000.0f);
    // Being hidden and being free are separate states: the sprite goes at the burst, while the
    // pool may not hand the rocket out until its fade is over.
    EXPECT_FALSE(rocket->sr->activeSelf()) << "the rocket is gone from sight";
    EXPECT_TRUE(InUse(rocket)) << "but stays while its sound plays";
}

TEST_F(ProjectileTest, ABurstRocketIsFreeAgainAfterItsFadeAndAnEarlierClearDoesNotCutItsNextFlight) {
    BotController* bot = PlaceBot(0, 10.0f);
    Settle();
    const float fade = fx.world().content().projectiles.Kind(BulletType::Rocket).fadeTime;
    auto* rocket =
        Fire<Rocket>(BulletType::Rocket, {10.5f, kStrip + 1.6f, 0.0f}, {0.0f, -10.0f, 0.0f}, 1.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return rocket->wasExploded; }, 60));
    // The two waits bracket the fade: 0.5 s before its end the rocket is still taken, and 0.6 s
    // later, 0.1 s past the end, it is free.
    fx.StepSeconds(fade - 0.5);
    EXPECT_TRUE(InUse(rocket));
    fx.StepSeconds(0.6);
    EXPECT_FALSE(InUse(rocket));

    // Burst, then put away early by the level's clear-up, then fired again at once.
    auto* again =
        Fire<Rocket>(BulletType::Rocket, {10.5f, kStrip + 1.6f, 0.0f}, {0.0f, -10.0f, 0.0f}, 1.0f, "Enemy");
    ASSERT_EQ(again, rocket) << "the lowest free rocket comes back";
    ASSERT_TRUE(fx.StepUntil([&] { return again->wasExploded; }, 60));
    // Clears the rocket right after its burst, while the fade from that burst has not yet run out.
    BulletManager::Instance->ClearAll();
    EXPECT_FALSE(InUse(again));
    // Launched upwards from x -20, far from the bot and away from the ground, so nothing on its
    // way can burst it during the checks.
    auto* third =
        Fire<Rocket>(BulletType::Rocket, {-20.0f, kStrip + 3.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 1.0f, "Enemy");
    // The test means something only if the same object flies again, since state left from the
    // burst would sit on that object.
    ASSERT_EQ(third, rocket);
    fx.StepSeconds(fade * 0.5);
    EXPECT_TRUE(InUse(third));
    EXPECT_FALSE(third->wasExploded);
    EXPECT_TRUE(third->sr->activeSelf()) << "the blast before was not allowed to hide this flight";
    (void)bot;
}

TEST_F(ProjectileTest, AMineLiesArmedAndGoesOffHarmlesslyWhenItsFuseEnds) {
    BotController* bot = PlaceBot(0, 11.2f);  // its wheels in reach, but it never touches the mine
    Settle();
    const ProjectileKindTuning& tuning = fx.world().content().projectiles.Kind(BulletType::Mine);
    // The empty push lets the mine simply drop from 0.6 above the strip.
    auto* mine = Fire<Mine>(BulletType::Mine, {14.0f, kStrip + 0.6f, 0.0f}, {}, 40.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return mine->isGrounded; }, 30));
    EXPECT_NEAR(mine->transform()->position().y, kStrip, 0.02f) << "set down on the surface";
    // The fuse runs from the laying, but this wait starts at the landing, which may come up to 30
    // frames, or half a second, later. Stopping 0.5 s short therefore stays within the fuse, and
    // the next 0.6 s carry the mine past its end.
    fx.StepSeconds(tuning.lifetime - 0.5);
    EXPECT_FALSE(mine->wasExploded);
    EXPECT_TRUE(mine->sr->activeSelf());
    fx.StepSeconds(0.6);
    EXPECT_TRUE(mine->wasExploded) << "the fuse ends " << tuning.lifetime << " s after it was laid";
    EXPECT_FALSE(mine->sr->activeSelf());
    EXPECT_FLOAT_EQ(bot->currentHealth, 1000.0f);
    // The burst hides the mine at once, but it is given back only when its fade has passed as
    // well.
    fx.StepSeconds(tuning.fadeTime);
    EXPECT_FALSE(InUse(mine));
}

TEST_F(ProjectileTest, AMineGoesOffUnderATargetWheelOnlyOnceItLies) {
    BotController* bot = PlaceBot(0, 20.0f);
    Settle();
    // Dropped onto a bot from above: while it falls through the bike it cannot go off.
    auto* mine = Fire<Mine>(BulletType::Mine, {20.5f, kStrip + 1.5f, 0.0f}, {}, 40.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return mine->isGrounded; }, 40));
    EXPECT_FALSE(mine->wasExploded);
    EXPECT_FLOAT_EQ(bot->currentHealth, 1000.0f);
    // Puts the first mine away, so that only the one laid at x 30 can go off in the second half.
    mine->Deactive();

    // Laid at x 30, ten units from the bot, so that it lands and arms with no rider near it.
    auto* laid = Fire<Mine>(BulletType::Mine, {30.0f, kStrip + 0.5f, 0.0f}, {}, 40.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return laid->isGrounded; }, 40));
    // The player's side laid it: the player riding onto it sets nothing off.
    PlacePlayer(30.0f);
    // The player gets the same three frames on the mine as the bot does below, so the different
    // outcome comes from the side and not from the time.
    fx.Step(3);
    EXPECT_FALSE(laid->wasExploded);
    EXPECT_FLOAT_EQ(player->currentHealth, 1000.0f);
    // A bot riding onto it does, and is hurt once for all its wheels in reach.
    PlaceBot(0, 30.2f);
    fx.Step(3);
    EXPECT_TRUE(laid->wasExploded);
    // The health is read through the pointer from the top of the test, which relies on index 0
    // naming the same bot each time it is placed.
    EXPECT_FLOAT_EQ(1000.0f - bot->currentHealth, 40.0f);
    EXPECT_TRUE(bot->isKnockingBack);
    EXPECT_FLOAT_EQ(player->currentHealth, 1000.0f);
}

// --- arrows and darts ---------------------------------------------------------------------

TEST_F(ProjectileTest, AnArrowSticksInTheRiderItHitsAndRidesAlongWithIt) {
    BotController* bot = PlaceBot(0, 12.0f);
    Settle();
    auto* arrow = Fire<Arrow>(BulletType::Arrow, FrameOf(bot) + Vector3{-2.0f, 0.1f, 0.0f},
                              {3.0f, 0.0f, 0.0f}, 12.0f, "Enemy");
    // An arrow that has stuck gives up its power to do damage, so this flag marks the moment it
    // sticks.
    ASSERT_TRUE(fx.StepUntil([&] { return !arrow->canDoDamage; }, 30));
    EXPECT_FLOAT_EQ(1000.0f - bot->currentHealth, 12.0f);
    EXPECT_EQ(arrow->gameObject()->GetComponentInParent<BotController>(), bot) << "stuck in the bot";
    EXPECT_FALSE(arrow->trail->activeSelf());
    // The arrow's place is measured in the space of whatever it hangs on. Such an offset stays the
    // same while the bot moves or tilts, where a world position would not.
    engine::Transform* holder = arrow->transform()->parent();
    const Vector3 offset = holder->InverseTransformPoint(arrow->transform()->position());
    // Moves the bot from x 12 to x 40. An arrow left behind in the world would fail the check for
    // x above 35.
    bot->SetPosition({40.0f, kStrip + 0.05f, 0.0f});
    fx.Step(10);
    const Vector3 now = holder->InverseTransformPoint(arrow->transform()->position());
    EXPECT_NEAR(now.x, offset.x, 1e-3f);
    EXPECT_NEAR(now.y, offset.y, 1e-3f);
    EXPECT_GT(arrow->transform()->position().x, 35.0f) << "it went along with the bot";
    EXPECT_FLOAT_EQ(1000.0f - bot->currentHealth, 12.0f) << "a stuck arrow hurts no more";

    // It lasts its time, then it is free again, taken back from the bot.
    fx.StepSeconds(fx.world().content().projectiles.Kind(BulletType::Arrow).lifetime);
    EXPECT_FALSE(InUse(arrow));
    // Taking the next arrow shows both that this one is free again and that it hangs under the
    // manager by the time it is handed out, not under the bot.
    BulletAbstract* next = BulletManager::Instance->Get(BulletType::Arrow);
    EXPECT_EQ(next, arrow);
    EXPECT_EQ(next->transform()->parent(), BulletManager::Instance->transform());
}

TEST_F(ProjectileTest, AnArrowSticksInTheGroundAndOneInABotThatLeavesIsFreedWithIt) {
    auto* inGround =
        Fire<Arrow>(BulletType::Arrow, {5.0f, kStrip + 1.0f, 0.0f}, {1.0f, -2.5f, 0.0f}, 12.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return !inGround->canDoDamage; }, 30));
    EXPECT_EQ(inGround->transform()->parent(), &ground->transform());
    const Vector3 at = inGround->transform()->position();
    // Half a second without drift shows that neither gravity nor the speed left from the flight
    // still moves a stuck arrow.
    fx.Step(30);
    EXPECT_NEAR(inGround->transform()->position().x, at.x, 1e-4f);
    EXPECT_NEAR(inGround->transform()->position().y, at.y, 1e-4f);

    BotController* bot = PlaceBot(0, 12.0f);
    Settle();
    auto* inBot = Fire<Arrow>(BulletType::Arrow, FrameOf(bot) + Vector3{-2.0f, 0.1f, 0.0f},
                              {3.0f, 0.0f, 0.0f}, 12.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return !inBot->canDoDamage; }, 30));
    // The pool takes a bot back between rounds; the arrow in it must not be lost.
    bot->gameObject()->SetActive(false);
    // Switching a parent off only hides its children. The arrow has to be given back to the pool
    // as well, or it would count as taken for good.
    EXPECT_FALSE(InUse(inBot));
    bot->gameObject()->SetActive(true);
    EXPECT_FALSE(inBot->IsActive()) << "it does not come back stuck in the bot";
}

TEST_F(ProjectileTest, AnArrowBouncesOffAShieldAndCanStillHurtAnotherRider) {
    // The arrow starts near x 10.5, between the two bots: it flies right to the shield at x 12 and
    // then back left to the rider at x 6.
    BotController* shielded = PlaceBot(0, 12.0f);
    BotController* behind = PlaceBot(1, 6.0f);
    Settle();
    shielded->ShieldUp();
    auto* arrow = Fire<Arrow>(BulletType::Arrow, FrameOf(shielded) + Vector3{-1.5f, 0.1f, 0.0f},
                              {3.0f, 0.0f, 0.0f}, 12.0f, "Enemy");
    arrow->bounceLiftMin = arrow->bounceLiftMax = 0.0f;  // straight back, at the rider behind
    // The arrow was launched to the right, so a negative x speed can only mean that it has turned
    // round at the shield.
    ASSERT_TRUE(fx.StepUntil([&] { return arrow->rb->velocity().x < 0.0f; }, 30)) << "it bounced back";
    EXPECT_TRUE(arrow->canDoDamage);
    EXPECT_FLOAT_EQ(shielded->currentHealth, 1000.0f);
    // Twice the frames of the first wait, because the way back is about 6 units against 1.5 on the
    // way out.
    ASSERT_TRUE(fx.StepUntil([&] { return !arrow->canDoDamage; }, 60));
    EXPECT_FLOAT_EQ(1000.0f - behind->currentHealth, 12.0f);
    EXPECT_EQ(arrow->gameObject()->GetComponentInParent<BotController>(), behind);
}

TEST_F(ProjectileTest, APoisonDartSticksHurtsAndPoisonsForThreeTicks) {
    BotController* bot = PlaceBot(0, 12.0f);
    Settle();
    auto* dart = Fire<PoisonDart>(BulletType::PoisonDart, FrameOf(bot) + Vector3{-2.0f, 0.1f, 0.0f},
                                  {5.0f, 0.0f, 0.0f}, 8.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return !dart->canDoDamage; }, 30));
    // Read while the bot's drive is still off, so no tick has yet taken anything from the count of
    // 3.
    EXPECT_EQ(bot->toxicCount, 3);
    bot->isActive = true;  // status ticks run with the rider's drive
    EXPECT_FLOAT_EQ(bot->toxicDamage, 8.0f * dart->poisonShare);
    fx.StepSeconds(3.5);
    EXPECT_EQ(bot->toxicCount, 0);
    // The hit itself plus three ticks, each a share of the hit. With a share of 0.25 that would be
    // 8 + 3 * 2 = 14.
    EXPECT_FLOAT_EQ(1000.0f - bot->currentHealth, 8.0f + 3.0f * 8.0f * dart->poisonShare);
    EXPECT_EQ(dart->gameObject()->GetComponentInParent<BotController>(), bot);
}

// --- frost and light-laser bolts -------------------------------------------------------------

TEST_F(ProjectileTest, AFrostShardFreezesTheRiderUnhurt) {
    BotController* bot = PlaceBot(0, 12.0f);
    Settle();
    const int impacts = fx.audio().CountPlays("iceImpact");
    auto* shard = Fire<FrostBullet>(BulletType::FrostBullet, FrameOf(bot) + Vector3{-2.0f, 0.0f, 0.0f},
                                    {20.0f, 0.0f, 0.0f}, 9.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return !InUse(shard); }, 30));
    // Freezing uses the same ratio as slowing, at its lowest value: 0 leaves the rider no drive of
    // its own.
    EXPECT_FLOAT_EQ(bot->slowRatio, 0.0f);
    EXPECT_EQ(bot->freezeCount, 3);
    // The shard was launched with a damage of 9, and none of it may reach the rider.
    EXPECT_FLOAT_EQ(bot->currentHealth, 1000.0f);
    EXPECT_EQ(fx.audio().CountPlays("iceImpact"), impacts + 1);
}

TEST_F(ProjectileTest, ALightLaserBoltPiercesRidersOfEitherSideOnceEachAndEndsOnTheGround) {
    BotController* bot = PlaceBot(0, 14.0f);
    PlacePlayer(10.0f);
    Settle();
    // Fired by the player's side, through the player, then the bot, then into the ground.
    auto* bolt = Fire<BulletSentry>(BulletType::SentryBullet, {7.0f, kStrip + 1.2f, 0.0f},
                                    {5.0f, -0.6f, 0.0f}, 6.0f, "Enemy");
    ASSERT_TRUE(fx.StepUntil([&] { return bolt->transform()->position().x > 15.5f; }, 60));
    // The player is hurt although the bolt is tagged for "Enemy": this kind does not spare the
    // shooter's side. A loss of exactly 6 also shows that it hits a rider once while passing
    // through.
    EXPECT_FLOAT_EQ(1000.0f - player->currentHealth, 6.0f);
    EXPECT_FLOAT_EQ(1000.0f - bot->currentHealth, 6.0f);
    EXPECT_TRUE(InUse(bolt)) << "still flying";
    ASSERT_TRUE(fx.StepUntil([&] { return !InUse(bolt); }, 60)) << "gone on the ground";
    EXPECT_LT(bolt->transform()->position().x, 19.0f);
}

// --- pools --------------------------------------------------------------------------------

TEST_F(ProjectileTest, APoolGrowsOnlyWhenEveryProjectileIsInUse) {
    const int size = fx.world().content().projectiles.Kind(BulletType::HeavyBullet).poolSize;
    ASSERT_EQ(Pool(BulletType::HeavyBullet).size(), size) << "made when the level was set up";
    EXPECT_EQ(Pool(BulletType::HeavyBullet).inUseCount(), 0);
    std::vector<Bullet*> flying;
    // Takes every bullet of the pool. They start far from any rider and 0.3 apart in height, so
    // none is put away by a hit before the count.
    for (int i = 0; i < size; ++i) {
        flying.push_back(Fire<Bullet>(BulletType::HeavyBullet,
                                      {-20.0f, kStrip + 2.0f + 0.3f * static_cast<float>(i), 0.0f},
                                      {5.0f, 0.0f, 0.0f}, 1.0f, "Enemy"));
    }
    fx.Step(1);
    EXPECT_EQ(Pool(BulletType::HeavyBullet).size(), size);
    Bullet* extra = Fire<Bullet>(BulletType::HeavyBullet, {-20.0f, kStrip + 1.0f, 0.0f}, {5.0f, 0.0f, 0.0f},
                                 1.0f, "Enemy");
    EXPECT_EQ(Pool(BulletType::HeavyBullet).size(), size + 1) << "one more, only now that all fly";
    // One comes back; the next shot takes it instead of growing the pool.
    flying[2]->Deactive();
    // Several bullets have flown, but only the third is free, so getting that very object back
    // proves reuse.
    BulletAbstract* reused = BulletManager::Instance->Get(BulletType::HeavyBullet);
    EXPECT_EQ(reused, flying[2]);
    EXPECT_EQ(Pool(BulletType::HeavyBullet).size(), size + 1);
    // A bullet that was merely handed out is still hidden. Setting it up and launching it puts the
    // whole pool in flight before the clear-up.
    reused->SetUp(1.0f);
    reused->Launch({-20.0f, kStrip + 9.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, "Enemy");
    BulletManager::Instance->ClearAll();
    EXPECT_EQ(Pool(BulletType::HeavyBullet).inUseCount(), 0);
    EXPECT_FALSE(extra->IsActive());
}

TEST_F(ProjectileTest, EveryKindIsMadeFromItsOwnTemplateWithItsTuning) {
    const ProjectileTuning& tuning = fx.world().content().projectiles;
    // Walks the enum by number, so it relies on the kinds being numbered from 0 without gaps.
    for (int i = 0; i < kBulletTypeCount; ++i) {
        const auto type = static_cast<BulletType>(i);
        SCOPED_TRACE(ProjectileTuning::KindName(type));
        BulletAbstract* b = BulletManager::Instance->Get(type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->type, type);
        EXPECT_EQ(b->gameObject()->layer, GameLayers::Projectile);
        EXPECT_FALSE(b->IsActive()) << "handed out hidden; its set-up shows it";
        b->SetUp(1.0f);
        b->Launch({0.0f, kStrip + 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, "Enemy");
        fx.Step(1);
        EXPECT_NEAR(b->rb->mass(), tuning.Kind(type).mass, 1e-4f);
        EXPECT_FLOAT_EQ(b->lifetime, tuning.Kind(type).lifetime);
        // Given back before the next kind is taken, so that no earlier projectile is in flight
        // during the next check.
        b->Deactive();
    }
}
