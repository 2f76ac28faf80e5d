/*
 * Plays effects inside a running game and checks how their pools, timing and side effects behave.
 * Each effect number has its own pool in the manager: Get finds an idle instance, Active starts
 * it, and the instance goes idle again when its play is over. Tests step the fixture's clock
 * between requests and look at the instance just before and just after it should end. Those that
 * put labels over riders start a race first, since a label needs a bike to hang on. The manager
 * and camera are reached through their static instances, which the first frame in SetUp makes
 * ready.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextRenderer.hpp"
#include "game/app/GameWorld.hpp"
#include "game/combat/BloodEffect.hpp"
#include "game/combat/CoinExplodeEffect.hpp"
#include "game/combat/ComboEffect.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/ExplodeEffect.hpp"
#include "game/combat/FireEffect.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/HudPainter.hpp"
#include "support/GameFixture.hpp"
#include "support/allocation/AllocationCounter.hpp"

using namespace game;
using engine::Vector3;
using testing_support::GameFixture;

namespace {

// The game with its effect manager stocked from the shipped content.
class EffectTest : public ::testing::Test {
protected:
    // One frame lets the game's objects start up, so the pools are stocked before a test looks at
    // them.
    void SetUp() override { fx.Step(1); }

    EffectManager& effects() { return *EffectManager::Instance; }
    CameraFlow& camera() { return *CameraFlow::Instance; }
    Vector3 CameraPosition() { return camera().transform()->position(); }
    // Counts the flag isUsing, not what is visible: a blood splash on screen adds nothing, as it
    // is not marked busy.
    int BusyCount(int type) {
        int busy = 0;
        for (EffectAbstract* e : effects().list[static_cast<size_t>(type)]->members())
            busy += e->isUsing ? 1 : 0;
        return busy;
    }
    void StartRace() {
        GameController::Instance->SetUp(1, false, false);
        // Waits up to 480 frames, 8 s, for the player to become active, and fails if that does not
        // happen.
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        fx.ClearArmoury();
    }
    PlayerController& player() { return *PlayerController::Instance; }
    GameWorld& world() { return fx.world(); }

    GameFixture fx;
};

}  // namespace

TEST_F(EffectTest, EveryEffectNumberHasAPoolOfTenIdleInstances) {
    ASSERT_EQ(effects().list.size(), 11u);
    for (int type = 0; type < 11; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(effects().PoolSize(type), EffectManager::kPoolSize);
        for (EffectAbstract* e : effects().list[static_cast<size_t>(type)]->members()) {
            EXPECT_FALSE(e->isUsing);
            EXPECT_FALSE(e->gameObject()->activeSelf());
            // Idle instances hang under the manager. Labels move to a bike while they play, so
            // this is also the state they have to come back to.
            EXPECT_EQ(e->transform()->parent(), effects().transform());
        }
    }
    // Numbers just outside either end of 0 to 10 give null instead of reading past the list.
    EXPECT_EQ(effects().Get(-1), nullptr);
    EXPECT_EQ(effects().Get(11), nullptr);
}

TEST_F(EffectTest, GetHandsOutTheFirstIdleInstanceWithoutMarkingItBusy) {
    EffectAbstract* first = effects().Get(EffectManager::kExplosion);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isUsing);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(effects().Get(EffectManager::kExplosion), first) << "Get alone leaves it idle";
    // It is Active that marks an instance busy, so a caller that gets one and does not start it
    // will be handed the same one next time.
    first->Active(CameraPosition() + Vector3{20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(first->isUsing);
    EffectAbstract* second = effects().Get(EffectManager::kExplosion);
    EXPECT_NE(second, first);
    // The search goes in pool order, so with the first member busy the second is handed out.
    EXPECT_EQ(second, effects().list[EffectManager::kExplosion]->members()[1]);
}

// Eleven at once of each kind that counts as busy while it plays: the eleventh grows
// its pool by one, and the pool keeps it; a blood splash is never busy, so its pool
// never grows however many hits come.
TEST_F(EffectTest, APoolGrowsOnlyWhenAllTenAreInUse) {
    struct Case {
        int type;
        int sizeAfterEleven;
    };
    const Case cases[] = {
        {EffectManager::kGroundBlast, 11},  {EffectManager::kHitSplash, 10},
        {EffectManager::kFireFlash, 11},    {EffectManager::kExplosion, 11},
        {EffectManager::kGroundBlast2, 11}, {EffectManager::kKillBurst, 11},
        {EffectManager::kExplosion2, 11},   {EffectManager::kFrostImpact, 11},
        {EffectManager::kPoisonImpact, 11},
    };
    const Vector3 away = CameraPosition() + Vector3{30.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // All requests fall in the same frame, so no play can end between them. Busy kinds use up
        // ten instances, while the blood splash reuses its first one throughout.
        for (int i = 0; i < 10; ++i) effects().PlayAt(c.type, away);
        EXPECT_EQ(effects().PoolSize(c.type), 10) << "ten requests fit in ten";
        effects().PlayAt(c.type, away);
        EXPECT_EQ(effects().PoolSize(c.type), c.sizeAfterEleven);
    }
    // Three seconds outlast the plays started above. The pools that grew to 11 must be idle by
    // then but keep their size, so a grown instance is there for the next rush.
    fx.StepSeconds(3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(BusyCount(c.type), 0) << "every one ended its play";
        EXPECT_EQ(effects().PoolSize(c.type), c.sizeAfterEleven) << "nothing is destroyed";
    }
    // The labels the same way, over the player.
    StartRace();
    for (int i = 0; i < 11; ++i) {
        // None of the eleven labels has ended yet, so the last request finds ten busy and adds
        // one.
        effects().ShowNumber(player().bikeTransform, i, engine::Color::White(), &player());
    }
    EXPECT_EQ(effects().PoolSize(EffectManager::kFloatingNumber), 11);
}

TEST_F(EffectTest, TheRaceStartSetsOffTheGroundBlastRowAndTheFireworks) {
    StartRace();
    // Positions go into sets so that pool order doesn't matter, and inactive instances, whose
    // positions mean nothing here, are left out.
    std::set<float> blasts, dust;
    for (EffectAbstract* e : effects().list[EffectManager::kGroundBlast]->members()) {
        if (e->gameObject()->activeSelf()) blasts.insert(e->transform()->position().x);
    }
    for (EffectAbstract* e : effects().list[EffectManager::kGroundBlast2]->members()) {
        if (e->gameObject()->activeSelf()) dust.insert(e->transform()->position().x);
    }
    EXPECT_EQ(blasts, (std::set<float>{-6.0f, -2.0f, 2.0f, 6.0f}));
    // The dust blasts sit midway between neighbouring ground blasts: -4 lies between -6 and -2.
    EXPECT_EQ(dust, (std::set<float>{-4.0f, 0.0f, 4.0f}));
    ASSERT_FALSE(effects().fireworks.empty());
    for (const engine::ParticleSystem* ps : effects().fireworks) EXPECT_TRUE(ps->isPlaying());
}

TEST_F(EffectTest, RewardFireworksGoOffAroundTheCamera) {
    camera().transform()->SetLocalPosition({42.0f, -17.0f, 0.0f});
    effects().PlayFireWork2();
    // The camera was moved by hand and no frame has passed, so the fireworks must have taken their
    // position during the call itself.
    EXPECT_EQ(effects().firework->localPosition(), (Vector3{42.0f, -17.0f, 0.0f}));
    ASSERT_FALSE(effects().fireworks2.empty());
    for (const engine::ParticleSystem* ps : effects().fireworks2) EXPECT_TRUE(ps->isPlaying());
    // Gives the bursts time to throw out particles that can be measured.
    fx.StepSeconds(0.8);
    int particles = 0;
    for (const engine::ParticleSystem* ps : effects().fireworks2) {
        for (const engine::ParticleSystem::Particle& p : ps->particles()) {
            ++particles;
            EXPECT_LT(std::fabs(p.position.x - 42.0f), 12.0f);
            // Adding 17 measures from the camera's height of -17, so particles have to stay
            // between -25 and -9.
            EXPECT_LT(std::fabs(p.position.y + 17.0f), 8.0f);
        }
    }
    // With no particles the distance checks above would pass without checking anything.
    EXPECT_GT(particles, 0);
}

TEST_F(EffectTest, AFloatingNumberShowsTheDamageInItsColourBesideTheRider) {
    StartRace();
    struct Case {
        int damage;
        const char* shown;
    };
    // Damage below one is shown as 1, so 0 and -5 both read "1". Large numbers are shown in full.
    const Case cases[] = {{37, "37"}, {0, "1"}, {-5, "1"}, {12345, "12345"}};
    const engine::Color poison{0.4f, 0.9f, 0.2f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Labels from earlier cases are still in use, so each case gets another one from the pool.
        auto* label = dynamic_cast<ComboEffect*>(effects().Get(EffectManager::kFloatingNumber));
        ASSERT_NE(label, nullptr);
        label->Active(player().bikeTransform, c.damage, poison, &player());
        EXPECT_EQ(label->text->text, c.shown);
        EXPECT_EQ(label->text->style.color, poison);
        EXPECT_TRUE(label->isUsing);
        EXPECT_EQ(label->transform()->parent(), player().bikeTransform);
        const Vector3 at = label->transform()->localPosition();
        // The label may stand on either side of the rider, so the distance is taken without its
        // sign.
        EXPECT_GE(std::fabs(at.x), 0.5f);
        EXPECT_LE(std::fabs(at.x), 0.8f);
        // The height is a base of 0.8 plus 0.4 to 0.8, so it falls between 1.2 and 1.6.
        EXPECT_GE(at.y, 0.8f + 0.4f);
        EXPECT_LE(at.y, 0.8f + 0.8f);
    }
    auto* text = dynamic_cast<ComboEffect*>(effects().Get(EffectManager::kFloatingText));
    ASSERT_NE(text, nullptr);
    text->Active(player().bikeTransform, std::string("HEAD SHOT"), engine::Color{0.9f, 0.1f, 0.1f, 1.0f},
                 &player());
    EXPECT_EQ(text->text->text, "HEAD SHOT");
    // Text starts from a higher base, at least 1.9 up, which keeps it above the numbers' limit of
    // 1.6.
    EXPECT_GE(text->transform()->localPosition().y, 1.5f + 0.4f);
}

TEST_F(EffectTest, ALabelRidesWithTheBikeUprightAndEndsAfterItsLifetime) {
    StartRace();
    auto* label = dynamic_cast<ComboEffect*>(effects().Get(EffectManager::kFloatingNumber));
    ASSERT_NE(label, nullptr);
    label->Active(player().bikeTransform, 9, engine::Color::White(), &player());
    // Taken before any frame runs; the later position is worked out from this first offset.
    const Vector3 offset = label->transform()->localPosition();
    // Tilting the body would tilt a child label as well, so the label has to cancel the turn to
    // stay upright.
    player().GetRB()->SetRotation(35.0f);
    fx.Step(3);
    EXPECT_NEAR(label->transform()->rotation(), 0.0f, 1e-3f) << "upright while the bike tilts";
    // Where the bike is now, the label is too: it follows, it is not left behind.
    const Vector3 expected = player().bikeTransform->TransformPoint(offset);
    EXPECT_NEAR(label->transform()->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(label->transform()->position().y, expected.y, 1e-3f);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    // Three frames have already gone by, so a full lifetime more ends just past the label's end.
    fx.StepSeconds(label->lifetime);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_FALSE(label->isUsing);
    EXPECT_EQ(label->transform()->parent(), effects().transform()) << "back under the manager";
}

TEST_F(EffectTest, ALabelOverARiderThatDiedGoesHalfASecondLater) {
    StartRace();
    auto* label = dynamic_cast<ComboEffect*>(effects().Get(EffectManager::kFloatingText));
    ASSERT_NE(label, nullptr);
    label->Active(player().bikeTransform, std::string("CRITICAL HIT"), engine::Color::White(), &player());
    // Set after Active, so the lifetime must be read while the label plays and not fixed at its
    // start.
    label->lifetime = 10.0f;  // so only the death can end it
    // Sets the flag directly, so no real death with its own effects is played. The checks at 0.45
    // s and 0.55 s then bracket the half second.
    player().isDead = true;
    fx.StepSeconds(0.45);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    fx.StepSeconds(0.1);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_FALSE(label->isUsing);
    player().isDead = false;
}

TEST_F(EffectTest, ABloodSplashIsNeverBusyAndHidesTwoSecondsAfterEachRequest) {
    const Vector3 at = CameraPosition() + Vector3{1.0f, -2.0f, 0.0f};
    EffectAbstract* splash = effects().PlayAt(EffectManager::kHitSplash, at);
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isUsing);
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    fx.StepSeconds(1.0);
    // The splash is not busy although it is showing, so the same instance is taken again and
    // moved.
    EffectAbstract* again = effects().PlayAt(EffectManager::kHitSplash, at + Vector3{2.0f, 0.0f, 0.0f});
    EXPECT_EQ(again, splash) << "the same splash, moved and restarted";
    EXPECT_FLOAT_EQ(splash->transform()->position().x, at.x + 2.0f);
    // Now 1.95 s after the first request and 0.95 s after the second. At 2.05 s the first
    // request's hide takes effect; asking again neither cancelled nor delayed it.
    fx.StepSeconds(0.95);
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    fx.StepSeconds(0.1);
    EXPECT_FALSE(splash->gameObject()->activeSelf()) << "the first request's hide, 2 s after it";
}

TEST_F(EffectTest, TheCoinBurstEndsItselfAfterTwoSecondsAndBlastsWhenTheirParticlesHaveGone) {
    const Vector3 at = CameraPosition() + Vector3{25.0f, 0.0f, 0.0f};
    EffectAbstract* coins = effects().PlayAt(EffectManager::kKillBurst, at);
    EffectAbstract* blast = effects().PlayAt(EffectManager::kExplosion, at);
    EffectAbstract* smoke = effects().PlayAt(EffectManager::kExplosion2, at);
    ASSERT_NE(dynamic_cast<CoinExplodeEffect*>(coins), nullptr);
    // Checked at 1.9 s and again at 2.05 s, on either side of the coin burst's two seconds.
    fx.StepSeconds(1.9);
    EXPECT_TRUE(coins->isUsing);
    fx.StepSeconds(0.15);
    EXPECT_FALSE(coins->isUsing);
    EXPECT_FALSE(coins->gameObject()->activeSelf());
    // A blast is busy while anything of it is still in the air, and only then.
    auto* explode = dynamic_cast<ExplodeEffect*>(blast);
    ASSERT_NE(explode, nullptr);
    // Brings the total to 3.55 s, by which time the particles of both blasts have run out.
    fx.StepSeconds(1.5);
    EXPECT_FALSE(explode->isUsing);
    EXPECT_FALSE(explode->ps->isPlaying());
    // The debris systems count as well as the main one: a blast stays busy until the last of them
    // has stopped.
    for (const engine::ParticleSystem* d : explode->debris) EXPECT_FALSE(d->isPlaying());
    EXPECT_FALSE(smoke->isUsing);
    EXPECT_FALSE(smoke->gameObject()->activeSelf());
}

// A blast or a flash close to the camera shakes it and pulses the device; farther away
// a blast only pulses weakly and a flash does nothing; with the vibration switch off the
// camera still shakes but the device stays still.
TEST_F(EffectTest, WhatABlastOrAFlashDoesToTheCameraAndTheDevice) {
    struct Case {
        const char* what;
        int type;
        float distance;
        bool isVibrationOn;
        float shakePower;  // 0: no shake
        std::vector<int> pulses;
    };
    const Case cases[] = {
        {"blast close", EffectManager::kExplosion, 3.0f, true, 0.1f, {50}},
        {"blast 5 away", EffectManager::kExplosion, 5.0f, true, 0.0f, {20}},
        {"ground blast close", EffectManager::kGroundBlast, 4.4f, true, 0.1f, {50}},
        {"flash close", EffectManager::kFireFlash, 2.0f, true, 0.05f, {25}},
        {"flash 5 away", EffectManager::kFireFlash, 5.0f, true, 0.0f, {}},
        {"blast close, vibration off", EffectManager::kExplosion, 3.0f, false, 0.1f, {}},
        {"blast far, vibration off", EffectManager::kExplosion, 6.0f, false, 0.0f, {}},
        {"smoke close", EffectManager::kExplosion2, 1.0f, true, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx.store().SetInt("Vibration", c.isVibrationOn ? 1 : 0);
        fx.vibration().Clear();
        // Clears what the last case left behind. Without this, a case that expects no shake would
        // see the power of an earlier blast.
        camera().shakeTimer = -1.0f;
        camera().shakePower = 0.0f;
        // The factors 0.6 and -0.8 form a vector of length one, so the effect lies exactly
        // c.distance away: 5 gives the offset (3, -4).
        effects().PlayAt(c.type, CameraPosition() + Vector3{0.6f * c.distance, -0.8f * c.distance, 0.0f});
        EXPECT_FLOAT_EQ(camera().shakePower, c.shakePower);
        // Timer and power have to agree: a shake sets both, and a case without one leaves the
        // timer negative.
        EXPECT_EQ(camera().shakeTimer > 0.0f, c.shakePower > 0.0f);
        // Compares the whole list, so a second pulse fails as surely as one of the wrong length.
        EXPECT_EQ(fx.vibration().pulses, c.pulses);
    }
}

// What the player sees: the camera, the rig's child, leaves its rest only for a shake.
TEST_F(EffectTest, NoScreenShakeKeepsTheViewStillThroughABlast) {
    for (const bool isReduced : {false, true}) {
        SCOPED_TRACE(isReduced ? "no screen shake" : "shake on");
        fx.store().SetInt("ReducedShake", isReduced ? 1 : 0);
        camera().shakeTimer = -1.0f;
        // The view needs frames to return to rest; without them the first case's movement could be
        // counted in the next.
        fx.Step(60);  // settled after the last case
        effects().PlayAt(EffectManager::kExplosion, CameraPosition());
        float moved = 0.0f;
        for (int i = 0; i < 6; ++i) {
            fx.Step(1);
            // The position is relative to the rig, so the rig following its rider adds nothing.
            // The largest of six frames is kept because a shake may pass close to rest in any
            // single one.
            moved = std::max(moved, camera().camTransform->localPosition().Magnitude());
        }
        if (isReduced) {
            EXPECT_LT(moved, 1e-4f);
        } else {
            EXPECT_GT(moved, 0.01f);
        }
    }
}

TEST_F(EffectTest, AFireFlashFacesItsDirectionAndTheOthersRefuseOne) {
    const Vector3 at = CameraPosition() + Vector3{30.0f, 0.0f, 0.0f};
    EffectAbstract* flash = effects().PlayAt(EffectManager::kFireFlash, at, Vector3{0.0f, 1.0f, 0.0f});
    ASSERT_NE(dynamic_cast<FireEffect*>(flash), nullptr);
    // Straight up is a quarter turn from pointing right, hence 90 degrees.
    EXPECT_NEAR(flash->transform()->rotation(), 90.0f, 1e-3f);
    EXPECT_TRUE(flash->isUsing);
    fx.StepSeconds(0.6);
    EXPECT_FALSE(flash->isUsing) << "the flash and its sparks are over";
    EffectAbstract* blast = effects().PlayAt(EffectManager::kExplosion, at, Vector3{1.0f, 0.0f, 0.0f});
    // An explosion takes no direction, so the request hands back an instance but doesn't start it.
    // Callers therefore can't read a non-null result as proof that the effect is playing.
    ASSERT_NE(blast, nullptr);
    EXPECT_FALSE(blast->isUsing);
    EXPECT_FALSE(blast->gameObject()->activeSelf());
}

// A hit through the rider's own damage path: its splash at the body, the number over
// the bike, and a death's explosion pair with the bot's coin burst.
TEST_F(EffectTest, AHitAndADeathShowTheirEffects) {
    StartRace();
    ArenaLevelMap& arena =
        *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    ASSERT_FALSE(arena.bots.empty());
    BotController& bot = *arena.bots[0];
    bot.OnDamaged(nullptr, nullptr, 7.0f, false, false, false);
    // Nothing has used these pools for labels or hits since the race began, so the hit takes the
    // first member.
    auto* number = dynamic_cast<ComboEffect*>(effects().list[EffectManager::kFloatingNumber]->members()[0]);
    ASSERT_TRUE(number->isUsing);
    EXPECT_EQ(number->text->text, "7");
    EXPECT_EQ(number->transform()->parent(), bot.bikeTransform);
    EXPECT_EQ(number->text->style.color, engine::Color::White()) << "white over a bot";
    EffectAbstract* splash = effects().list[EffectManager::kHitSplash]->members()[0];
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    // No frame has run since the hit, so the bot is still where the splash was placed.
    EXPECT_NEAR(Vector3::Distance(splash->transform()->position(), bot.BodyPosition()), 0.0f, 1e-3f);

    bot.isBoss = true;  // a boss always explodes
    // One point more than the bot's health, so the hit is sure to kill.
    bot.OnDamaged(nullptr, nullptr, bot.currentHealth + 1.0f, false, false, false);
    EXPECT_EQ(BusyCount(EffectManager::kKillBurst), 1);
    // The coin burst is checked right after the killing hit. The explosion pair is looked at half
    // a second later, when one of each has to be playing.
    fx.StepSeconds(0.5);
    EXPECT_EQ(BusyCount(EffectManager::kExplosion), 1);
    EXPECT_EQ(BusyCount(EffectManager::kExplosion2), 1);
}

TEST_F(EffectTest, PlayingEffectsAllocatesNothingAfterWarmUp) {
    StartRace();
    ArenaLevelMap& arena =
        *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    ASSERT_FALSE(arena.bots.empty());
    // Labels are shown over the player and a bot, so both kinds of rider are part of the count.
    BikeControllerAbstract* riders[] = {&player(), arena.bots[0]};
    const auto playAll = [&](float dx) {
        const Vector3 at = player().BodyPosition() + Vector3{dx, 0.0f, 0.0f};
        effects().PlayGroundBlast(at);
        effects().PlayExplosion(at);
        for (int type : {EffectManager::kHitSplash, EffectManager::kFireFlash, EffectManager::kKillBurst,
                         EffectManager::kFrostImpact, EffectManager::kPoisonImpact}) {
            effects().PlayAt(type, at);
        }
        // A second flash, this time with a direction, so both ways of asking for one are covered.
        effects().PlayAt(EffectManager::kFireFlash, at, Vector3{1.0f, 0.0f, 0.0f});
        for (BikeControllerAbstract* r : riders) {
            effects().ShowNumber(r->bikeTransform, 23, engine::Color::White(), r);
            effects().ShowText(r->bikeTransform, "HEAD SHOT", engine::Color::White(), r);
        }
    };
    // A heavy fight: every kind at once, then a hit splash every frame for 2 s, which
    // is as many hides pending as hits can ever leave (each hides its splash 2 s on).
    const auto fight = [&](float dx) {
        playAll(dx);
        // 120 frames are the 2 s a splash waits before hiding. By the end, hides fall due as fast
        // as new ones are added, so the number waiting stops growing.
        for (int frame = 0; frame < 120; ++frame) {
            fx.Step(1);
            effects().PlayAt(EffectManager::kHitSplash, player().BodyPosition());
        }
    };
    // The HUD reads the profile by a key it builds every frame, which is its own
    // business: it sits these frames out, so what is counted is the race and its effects.
    world().hud()->SetEnabled(false);
    // The first round lets pools and buffers grow to the size the fight needs; the counted rounds
    // have to manage with that.
    fight(2.0f);  // warm-up
    long allocations = 0;
    {
        // Counting lasts as long as this object. The result is copied out and checked after the
        // block, so memory used by the check itself is not counted.
        const testing_support::AllocationCounter counting;
        // Three rounds of 2 s show that usage has levelled off: a pool or list that kept growing
        // would allocate again in one of them.
        for (int round = 0; round < 3; ++round) fight(1.0f + static_cast<float>(round));
        allocations = counting.count();
    }
    EXPECT_EQ(allocations, 0);
}
