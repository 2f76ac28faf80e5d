#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/Sentry.hpp"
#include "game/combat/SwingThornTrap.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

// Counts trigger pulls; stands in for a real gun in a weapon slot.
class CountingWeapon : public WeaponAbstract {
public:
    int uses = 0;
    void Use() override { ++uses; }
};

// Hands out counting weapons and remembers which kinds were asked for.
class RecordingWeaponManager : public WeaponManager {
public:
    std::vector<int> kinds;
    WeaponAbstract* Get(int kind) override {
        kinds.push_back(kind);
        auto* w = scene().CreateObject("Weapon")->AddComponent<CountingWeapon>();
        w->type = static_cast<Weapon>(kind);
        return w;
    }
};

// A race on level 2 with its bots; the first bot is the one under test, moved to a
// quiet test strip of flat ground far above the track where nothing else happens.
class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::Instance->SetUp(2, false, false);
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        arena = dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
        arena->canGen = false;
        bot = arena->bots[0];
        // The other bot sits out.
        arena->bots[1]->isActive = false;
    }

    // Flat test ground from x0 to x1 at height y, with optional extras added by the test.
    engine::GameObject* Ground(std::vector<engine::Vector2> points) {
        engine::GameObject* g = fx.scene().CreateObject("TestGround");
        g->tag = "Ground";
        g->layer = GameLayers::Ground;
        g->AddComponent<engine::EdgeCollider2D>()->points = std::move(points);
        return g;
    }
    engine::GameObject* Tagged(const char* tag, engine::Vector2 at, engine::Vector2 size) {
        engine::GameObject* o = fx.scene().CreateObject(tag);
        o->tag = tag;
        o->layer = GameLayers::Trap;
        o->transform().SetPosition({at.x, at.y, 0.0f});
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        return o;
    }
    // A fresh bot on the test strip at x, and the player `lead` units ahead of it.
    void Place(float x, float lead, float y = 100.0f) {
        const BotDifficulty config = bot->config;
        bot->Configure(config);
        bot->SetUp({x, y + 0.05f, 0.0f}, "Player");
        bot->Ready();
        PlayerController::Instance->SetPosition({x + lead, y + 0.05f, 0.0f});
        fx.Step(2);
    }

    GameFixture fx;
    ArenaLevelMap* arena = nullptr;
    BotController* bot = nullptr;
    engine::GameObject* trap = nullptr;  // a case's trap, taken away after it
};

}  // namespace

TEST_F(BotTest, APlayerFarAheadStartsExactlyOneCatchUpKick) {
    Ground({{-50, 100}, {400, 100}});
    const float ratio = bot->config.maxThrottleRatio;
    const float consume = bot->throttleConsumeValue;
    PlayerController::Instance->isActive = false;  // the player waits; the bot comes
    Place(0.0f, 10.6f);
    EXPECT_TRUE(bot->overwriteAction);
    EXPECT_FLOAT_EQ(bot->maxThrottleRatio, 2.5f);
    EXPECT_FLOAT_EQ(bot->throttleConsumeValue, consume / 7.0f);
    EXPECT_EQ(fx.scene().sequences().CountOwned(bot), 1);
    fx.Step(5);
    EXPECT_EQ(fx.scene().sequences().CountOwned(bot), 1);  // no second kick while one runs
    ASSERT_TRUE(fx.StepUntil([&] { return !bot->overwriteAction; }, 60 * 20));
    EXPECT_FLOAT_EQ(bot->maxThrottleRatio, ratio);
    EXPECT_FLOAT_EQ(bot->throttleConsumeValue, consume);
    EXPECT_FLOAT_EQ(bot->throttleValue, 0.0f);
    // It stopped either 5 behind the player or a few units ahead.
    const float d = bot->Distance(bot->BodyPosition(), PlayerController::Instance->BodyPosition());
    EXPECT_TRUE(d < 5.5f && d > -4.5f) << d;
}

TEST_F(BotTest, AKickCutShortStillHandsBackWhatItBorrowed) {
    Ground({{-50, 100}, {400, 100}});
    const float ratio = bot->config.maxThrottleRatio;
    const float consume = bot->throttleConsumeValue;
    Place(0.0f, 12.0f);
    ASSERT_TRUE(bot->overwriteAction);
    bot->Clear();  // what the stuck rescue does
    EXPECT_FLOAT_EQ(bot->maxThrottleRatio, ratio);
    EXPECT_FLOAT_EQ(bot->throttleConsumeValue, consume);
}

TEST_F(BotTest, ThrottleDecisions) {
    Ground({{-50, 100}, {400, 100}});
    struct Case {
        const char* what;
        float lead;
        float tank;
        bool boosting;
        bool expectBoost;
    };
    const Case cases[] = {
        {"leading by more than 8 stops boosting", -8.5f, 0.5f, true, false},
        {"far behind with gas boosts", 4.0f, 0.9f, false, true},
        {"a full tank boosts at once", 0.5f, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bot->config.changeToThrottleWhenFullGas = 100.0f;
        bot->config.distanceFromPlayerToThrottle = 3.0f;
        bot->config.distanceFromPlayerToReleaseThrottle = -8.0f;
        Place(0.0f, c.lead);
        bot->Clear();
        bot->isGround = true;
        bot->throttleValue = c.tank * bot->maxThrottleValue;
        bot->isThrottling = c.boosting;
        bot->speedRatio = c.boosting ? bot->maxThrottleRatio : 1.0f;
        bot->throttleDelayTime = 5.0f;
        bot->Update();
        EXPECT_EQ(bot->isThrottling, c.expectBoost);
    }
}

TEST_F(BotTest, WeaponsFireInRangeAndBackwardsWhenLeading) {
    Ground({{-50, 100}, {400, 100}});
    auto* front = fx.scene().CreateObject("Gun")->AddComponent<CountingWeapon>();
    front->weaponType = 0;
    auto* rear = fx.scene().CreateObject("Mine")->AddComponent<CountingWeapon>();
    rear->weaponType = 1;
    bot->config.distanceToShootMin = 0.5f;
    bot->config.distanceToShootMax = 6.0f;
    bot->config.delayBetweenShot = 0.5f;
    auto ride = [&](float lead, double seconds) {
        Place(0.0f, lead);
        bot->AttachWeapon(front);
        bot->AttachWeapon(rear);
        bot->Clear();
        front->uses = rear->uses = 0;
        PlayerController::Instance->isActive = false;
        bot->isActive = false;  // hold both still; drive the brain by hand
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            bot->isActive = true;
            bot->Update();
            bot->isActive = false;
            fx.Step(1);
        }
    };
    ride(3.0f, 2.0);
    EXPECT_GE(front->uses, 3);
    EXPECT_LE(front->uses, 5);  // one shot per half second
    EXPECT_EQ(rear->uses, 0);
    ride(8.0f, 2.0);
    EXPECT_EQ(front->uses, 0);  // out of range
    ride(-2.0f, 2.0);
    EXPECT_GE(rear->uses, 3);  // leads by 2: drops things behind
    EXPECT_EQ(front->uses, 0);
}

TEST_F(BotTest, StepsAndGapsAheadMakeItJump) {
    struct Case {
        const char* what;
        std::vector<engine::Vector2> ground;
        bool jumps;
    };
    const Case cases[] = {
        {"a step 1 unit high", {{-50, 100}, {3, 100}, {3, 101}, {60, 101}}, true},
        {"a step too tall to see as one", {{-50, 100}, {3, 100}, {3, 102.2f}, {60, 102.2f}}, false},
        {"a low kerb", {{-50, 100}, {3, 100}, {3, 100.1f}, {60, 100.1f}}, false},
        {"a gap", {{-50, 100}, {1.5f, 100}}, true},
        {"flat road", {{-50, 100}, {60, 100}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* g = Ground(c.ground);
        fx.Step(1);
        Place(0.0f, 3.0f);
        bot->Clear();
        bot->isGround = true;
        bot->checkTimer2 = 0.0f;
        bot->checkTimer = 10.0f;
        bot->velocity.x = 0.0f;
        bool jumped = false;
        // Roll it up to the feature without driving, probing as it goes.
        for (float x = 0.0f; x < 2.6f && !jumped; x += 0.1f) {
            bot->SetPosition({x, 100.05f, 0.0f});
            bot->isGround = true;
            bot->CheckFront();
            jumped = !bot->isGround;
        }
        EXPECT_EQ(jumped, c.jumps);
        fx.scene().DestroyImmediate(g);
        fx.Step(1);
    }
}

TEST_F(BotTest, TrapsAheadAreDuckedUnderOrJumpedOver) {
    Ground({{-50, 100}, {400, 100}});
    struct Case {
        const char* what;
        const char* tag;
        float height;  // of the trap's centre above the bike
        bool ducks;
        bool jumps;
    };
    const Case cases[] = {
        {"a high blade", "Trap", 1.2f, true, false},
        {"a low blade", "Trap", 0.2f, false, true},
        {"a swinging thorn", "Thorn", 0.8f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(0.0f, 30.0f);
        bot->Clear();
        bot->checkTimer = 0.0f;
        bot->checkTimer2 = 10.0f;
        bot->checkTimer3 = 100.0f;
        engine::GameObject* trap = Tagged(c.tag, {3.0f, 100.05f + c.height}, {0.4f, 0.4f});
        if (c.tag == std::string("Thorn")) trap->AddComponent<SwingThornTrap>();
        PlayerController::Instance->isActive = false;
        bot->config.distanceFromPlayerToThrottle = 1000.0f;  // no boost, no kick: just ride
        bool ducked = false;
        bool jumped = false;
        for (int i = 0; i < 240 && !(ducked || jumped); ++i) {
            fx.Step(1);
            ducked |= bot->isDodging;
            jumped |= !bot->isGround && bot->GetRB()->velocity().y > 5.0f;
        }
        EXPECT_EQ(ducked, c.ducks);
        EXPECT_EQ(jumped, c.jumps);
        EXPECT_NEAR(bot->BodyPosition().x, 3.0f, 2.0f);  // it reacted near the trap
        fx.scene().DestroyImmediate(trap);
    }
}

TEST_F(BotTest, ALaserTrapHoldsItBackUntilTheBeamGoes) {
    Ground({{-50, 100}, {400, 100}});
    PlayerController::Instance->isActive = false;
    Place(0.0f, 3.0f);
    bot->Clear();
    bot->checkTimer = 0.0f;
    engine::GameObject* laser = Tagged("LaserTrap", {2.5f, 100.8f}, {0.2f, 2.0f});
    fx.Step(3);
    EXPECT_TRUE(bot->overwriteAction);
    fx.StepSeconds(2.0);
    const float x = bot->BodyPosition().x;
    fx.StepSeconds(1.0);
    EXPECT_NEAR(bot->BodyPosition().x, x, 0.5f);  // holding near the spot
    laser->SetActive(false);
    fx.Step(2);
    EXPECT_FALSE(bot->overwriteAction);
}

TEST_F(BotTest, AStuckBotIsMovedOntoTheFirstGroundAheadAndLosesItsSequences) {
    // A wall it cannot climb, a trap to skip, then open ground.
    Ground({{-50, 100}, {2, 100}, {2, 106}, {3, 106}, {3, 100.5f}, {60, 100.5f}});
    Tagged("Trap", {4.0f, 100.6f}, {1.5f, 0.3f});
    PlayerController::Instance->isActive = false;
    Place(0.0f, 3.0f);
    bot->Clear();
    bot->config.distanceFromPlayerToThrottle = 1000.0f;
    bot->maxSpeed = 0.0f;  // going nowhere
    fx.StepSeconds(0.5);
    bot->StartSequence([]() -> engine::Sequence {
        for (;;) co_await engine::NextFrame();
    }());
    const int rescues = bot->rescues;
    ASSERT_TRUE(fx.StepUntil([&] { return bot->rescues > rescues; }, 60 * 3));
    const engine::Vector3 at = bot->transform()->localPosition();
    EXPECT_GT(at.x, 0.9f);  // moved right, past where it stood
    EXPECT_EQ(fx.scene().sequences().CountOwned(bot), 0);
    EXPECT_FALSE(bot->overwriteAction);
}

TEST_F(BotTest, HitReactionsRespectScriptsFreezesAndTheSentryEscape) {
    Ground({{-50, 100}, {400, 100}});
    Place(0.0f, 3.0f);
    bot->Clear();
    bot->bloodSFX.clear();  // no hit shake: only the reactions are counted here
    bot->isGround = true;
    bot->overwriteAction = true;  // a scripted manoeuvre is running
    bot->OnDamaged(nullptr, nullptr, 1.0f, false, false, false);
    EXPECT_EQ(fx.scene().sequences().CountOwned(bot), 0);
    bot->overwriteAction = false;
    bot->slowRatio = 0.0f;  // frozen
    bot->OnDamaged(nullptr, nullptr, 1.0f, false, false, false);
    EXPECT_EQ(fx.scene().sequences().CountOwned(bot), 0);
    bot->slowRatio = 1.0f;

    auto* sentry = fx.scene().CreateObject("Sentry")->AddComponent<Sentry>();
    bot->OnDamaged(sentry, nullptr, 1.0f, false, false, false);
    EXPECT_TRUE(bot->isGettingAway);
    EXPECT_TRUE(bot->overwriteAction);
    const int running = fx.scene().sequences().CountOwned(bot);
    bot->OnDamaged(sentry, nullptr, 1.0f, false, false, false);
    EXPECT_EQ(fx.scene().sequences().CountOwned(bot), running);  // no second escape
    fx.StepSeconds(2.5);
    EXPECT_FALSE(bot->isGettingAway);
}

TEST_F(BotTest, ArmedBotsNeverGetMlgOrLaterAndBossesAreNamedSo) {
    // The recording stand-in publishes over the game's own manager while it lives.
    auto* manager = fx.scene().CreateObject("Weapons")->AddComponent<RecordingWeaponManager>();
    ASSERT_EQ(WeaponManager::Instance.get(), manager);
    BotDifficulty armed = arena->bots[0]->config;
    armed.isWeaponReady = true;
    for (int i = 0; i < 40; ++i) {
        bot->Configure(armed);
        if (i % 2 == 0) {
            bot->SetUp({0, 100.1f, 0}, "Player");
            EXPECT_EQ(bot->info.name.find(" THE BADASS"), std::string::npos);
        } else {
            bot->SetUpBoss({0, 100.1f, 0}, "Player");
            EXPECT_NE(bot->info.name.find(" THE BADASS"), std::string::npos);
        }
        EXPECT_TRUE(bot->IsWeaponReady(0));
    }
    manager->Unpublish();
    ASSERT_EQ(manager->kinds.size(), 40u);
    for (int k : manager->kinds) {
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 5);
    }
}

TEST_F(BotTest, TheHealthBarSlidesWithHealth) {
    bot->maxHealth = 200.0f;
    bot->currentHealth = 200.0f;
    bot->UpdateHealth();
    EXPECT_FLOAT_EQ(bot->healthBar->localPosition().x, 0.0f);
    bot->currentHealth = 50.0f;
    bot->UpdateHealth();
    EXPECT_FLOAT_EQ(bot->healthBar->localPosition().x, -3.75f);
}

TEST_F(BotTest, ABotBackFromThePoolRidesInTheRidingPose) {
    Ground({{-50, 100}, {400, 100}});
    PlayerController::Instance->isActive = false;
    Place(0.0f, 3.0f);
    // Where each part of the figure sits on the bike.
    auto pose = [&] {
        std::vector<engine::Vector2> at;
        const engine::Vector2 bike = bot->BodyPosition().xy();
        for (engine::Transform* part : bot->parts.figureParts) at.push_back(part->position().xy() - bike);
        return at;
    };
    fx.StepSeconds(0.5);
    const std::vector<engine::Vector2> fresh = pose();
    // It dies, its figure falls in a heap, the pool takes it back and hands it out again.
    bot->Dead();
    fx.StepSeconds(2.0);
    bot->Deactive();
    fx.Step(1);
    Place(0.0f, 3.0f);
    fx.StepSeconds(0.5);
    const std::vector<engine::Vector2> again = pose();
    for (size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(bot->parts.figureParts[i]->gameObject()->name);
        EXPECT_LT((again[i] - fresh[i]).Magnitude(), 0.1f);
    }
    EXPECT_NEAR(bot->GetRB()->rotation(), 0.0f, 1.0f);
}

TEST_F(BotTest, ACatchUpKickDoesNotTakeASlowClimberForStuck) {
    Ground({{-50, 100}, {400, 100}});
    PlayerController::Instance->isActive = false;
    Place(0.0f, 3.0f);
    bot->Clear();
    bot->config.distanceFromPlayerToThrottle = 1000.0f;
    // Crawling forward at 1 unit per second, as up a steep climb.
    bot->accelerationVel = 0.0f;
    bot->velocity.x = 1.0f;
    bot->checkTimer3 = 0.0f;
    fx.Step(1);  // the stuck check has just looked: it remembers where the bot is
    ASSERT_FLOAT_EQ(bot->checkTimer3, 1.0f);
    const int rescues = bot->rescues;
    PlayerController::Instance->SetPosition({bot->BodyPosition().x + 12.0f, 100.05f, 0.0f});
    fx.Step(1);
    ASSERT_TRUE(bot->overwriteAction);  // the catch-up kick is on
    bot->accelerationVel = 0.0f;
    fx.StepSeconds(0.6);
    EXPECT_EQ(bot->rescues, rescues);
    EXPECT_TRUE(bot->overwriteAction);  // and still on
}

TEST_F(BotTest, ClearUndoesWhatTheSequencesItStopsWereDoing) {
    Ground({{-50, 100}, {400, 100}});
    PlayerController::Instance->isActive = false;
    struct Case {
        const char* what;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"a knock-back", [this] { bot->OnKnockBack(true); }},
        {"a duck under a blade",
         [this] {
             bot->checkTimer = 0.0f;
             trap = Tagged("Trap", {bot->BodyPosition().x + 2.5f, 101.25f}, {0.4f, 0.4f});
             fx.StepUntil([&] { return bot->isDodging; }, 120);
         }},
        {"a nitro boost", [this] { bot->UseBooster(5); }},
        {"a hit shake", [this] { bot->OnDamaged(nullptr, nullptr, 1.0f, false, false, false); }},
        {"a jump then brake after a hit",
         [this] {
             auto* gun = fx.scene().CreateObject("Gun")->AddComponent<CountingWeapon>();
             bot->AttachWeapon(gun);
             bot->config.changeToJumpWhenHit_Weaponized = 0.0f;
             bot->config.changeToBreakJumpWhenHit_Weaponized = 1.0f;
             bot->OnDamaged(nullptr, nullptr, 1.0f, false, false, false);
             fx.StepUntil([&] { return bot->isPressingBreak; }, 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(0.0f, 3.0f);
        bot->Clear();
        bot->config.distanceFromPlayerToThrottle = 1000.0f;
        fx.StepSeconds(1.0);
        c.start();
        fx.Step(3);
        bot->Clear();
        if (trap != nullptr) {
            fx.scene().DestroyImmediate(trap);
            trap = nullptr;
        }
        bot->checkTimer = 10.0f;
        fx.StepSeconds(1.5);
        // Riding on as before: upright, at the drive's own speed (boosted or not), nothing held.
        EXPECT_FALSE(bot->isKnockingBack);
        EXPECT_FALSE(bot->isNitroing);
        EXPECT_FALSE(bot->isPressingBreak);
        EXPECT_FLOAT_EQ(bot->rotation, 0.0f);
        EXPECT_FLOAT_EQ(bot->bonusShakeRotation, 0.0f);
        EXPECT_FLOAT_EQ(bot->slowRatio, 1.0f);
        EXPECT_NEAR(bot->GetRB()->rotation(), 0.0f, 1.0f);
        EXPECT_GT(bot->GetRB()->velocity().x, bot->maxSpeed - 0.2f);
        EXPECT_LT(bot->GetRB()->velocity().x, bot->maxSpeed * bot->maxThrottleRatio + 0.2f);
    }
}

TEST_F(BotTest, KicksNeverOverlapSoNoneKeepsWhatAnotherBorrowed) {
    Ground({{-50, 100}, {400, 100}});
    const float ratio = bot->config.maxThrottleRatio;
    const float consume = bot->throttleConsumeValue;
    PlayerController::Instance->isActive = false;
    Place(0.0f, 40.0f);  // far behind: a long catch-up kick
    ASSERT_TRUE(bot->overwriteAction);
    // A sentry hit mid-kick: the escape ends 2 s later and hands control back while the
    // kick still runs, so the loop sees the player far ahead again.
    auto* sentry = fx.scene().CreateObject("Sentry")->AddComponent<Sentry>();
    bot->OnDamaged(sentry, nullptr, 1.0f, false, false, false);
    fx.StepSeconds(2.5);
    // The player waits just ahead: every kick ends.
    PlayerController::Instance->SetPosition({bot->BodyPosition().x + 1.0f, 100.05f, 0.0f});
    ASSERT_TRUE(fx.StepUntil([&] { return !bot->overwriteAction; }, 60 * 5));
    fx.Step(2);
    EXPECT_FLOAT_EQ(bot->maxThrottleRatio, ratio);
    EXPECT_FLOAT_EQ(bot->throttleConsumeValue, consume);
}

TEST_F(BotTest, AStuckBotIsNeverMovedOntoATrap) {
    for (const char* tag : {"Trap", "LaserTrap", "Thorn"}) {
        SCOPED_TRACE(tag);
        engine::GameObject* ground = Ground({{-50, 100}, {60, 100}});
        fx.Step(1);
        PlayerController::Instance->isActive = false;
        Place(0.0f, 3.0f);
        bot->Clear();
        bot->config.distanceFromPlayerToThrottle = 1000.0f;
        bot->maxSpeed = 0.0f;      // going nowhere
        bot->checkTimer = 100.0f;  // and not reacting to the trap
        // The trap lies on the ground just ahead, where the rescue looks first.
        engine::GameObject* trap = Tagged(tag, {2.5f, 100.3f}, {3.0f, 0.6f});
        const int rescues = bot->rescues;
        ASSERT_TRUE(fx.StepUntil([&] { return bot->rescues > rescues; }, 60 * 3));
        const engine::Vector3 at = bot->transform()->localPosition();
        EXPECT_GT(at.x, 4.0f);             // past the trap's end
        EXPECT_NEAR(at.y, 100.2f, 0.05f);  // on the ground
        fx.scene().DestroyImmediate(trap);
        fx.scene().DestroyImmediate(ground);
    }
}

TEST_F(BotTest, ARescuedBossKeepsItsTrail) {
    Ground({{-50, 100}, {2, 100}, {2, 106}, {3, 106}, {3, 100.5f}, {60, 100.5f}});
    PlayerController::Instance->isActive = false;
    bot->Configure(bot->config);
    bot->SetUpBoss({0.0f, 100.05f, 0.0f}, "Player");
    bot->Ready();
    PlayerController::Instance->SetPosition({3.0f, 100.05f, 0.0f});
    fx.Step(2);
    ASSERT_TRUE(bot->haveTrail);
    bot->config.distanceFromPlayerToThrottle = 1000.0f;
    bot->maxSpeed = 0.0f;
    const int rescues = bot->rescues;
    ASSERT_TRUE(fx.StepUntil([&] { return bot->rescues > rescues; }, 60 * 3));
    EXPECT_TRUE(bot->haveTrail);
    bot->isGround = true;
    bot->throttleValue = bot->maxThrottleValue;
    bot->SpeedUp();
    EXPECT_TRUE(bot->trail->emitting);
}
