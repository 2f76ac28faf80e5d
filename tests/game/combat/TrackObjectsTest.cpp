#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/content/JsonLoad.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/combat/DestroyableBlock.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/FireTrap.hpp"
#include "game/combat/HazardLog.hpp"
#include "game/combat/HazardTuning.hpp"
#include "game/combat/MudTrap.hpp"
#include "game/combat/Obstance.hpp"
#include "game/combat/SpeedPad.hpp"
#include "game/combat/Star.hpp"
#include "game/combat/SwingThornTrap.hpp"
#include "game/combat/Thorn.hpp"
#include "game/combat/ToxicTrap.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/flow/MoveablePlatform.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

// A level of the shipped game set up to its countdown: the riders stand on the start
// line, their drive still off, so a track object put under or in front of one meets it
// where the test wants. The bots are sent away unless a test needs them.
class TrackObjectTest : public ::testing::Test {
protected:
    void Start(int level, bool keepBots = false) {
        level_ = level;
        game_.reset();  // one game per race: the old one's managers hand their places back
        game_ = std::make_unique<GameFixture>();
        GameController::Instance->SetUp(level, false, false);
        ASSERT_TRUE(Fx().StepUntil(
            [&] {
                return Arena() != nullptr && PlayerController::Instance->isInit && !Arena()->bots.empty();
            },
            60 * 3));
        Fx().Step(2);
        if (!keepBots) {
            for (BotController* bot : Arena()->bots) bot->SetPosition({-60.0f, 0.0f, 0.0f});
        }
        if (HazardLog* log = HazardLog::Instance) log->Clear();
    }
    ArenaLevelMap* Arena() {
        return dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    }
    PlayerController& P() { return *PlayerController::Instance; }
    BotController& Bot(size_t i = 0) { return *Arena()->bots[i]; }
    float PlayerX() { return P().BodyPosition().x; }

    // Builds one entry of a round's "objects" into the running level's first round.
    engine::GameObject* Place(const std::string& entry) {
        const auto read = engine::ParseJson<LevelData::Object>(
            entry, "test.json",
            [](const engine::JsonReader& r) { return LevelObjectRegistry::Standard().Read(r); });
        EXPECT_TRUE(read.ok()) << read.error().ToString();
        if (!read.ok()) return nullptr;
        const GameContent& content = *GameFixture::Content();
        const LevelData::Round& data = content.levels.levels[static_cast<size_t>(level_ - 1)].rounds[0];
        const LevelObjectRegistry::Site site{
            Fx().scene(), Arena()->rounds[0]->gameObject(), data, content, *content.art, (level_ - 1) / 4};
        auto scope = Fx().scene().Build();
        return LevelObjectRegistry::Standard().Build(site, read.value());
    }
    std::string At(const char* type, float x, const std::string& extra = "") {
        return std::string(R"({"type": ")") + type + R"(", "x": )" + std::to_string(x) + R"(, "y": 0)" +
               (extra.empty() ? "" : ", " + extra) + "}";
    }
    // Fixed steps of 0.02 s, in 1/60 s frames.
    void Physics(int steps) { Fx().Step(steps * 6 / 5 + 1); }

    GameFixture& Fx() { return *game_; }

    std::unique_ptr<GameFixture> game_;
    int level_ = 1;
};

const HazardTuning::Traps& Kinds() { return GameFixture::Content()->hazards.traps; }

// A hit is its damage, or half again as much on the rider's rare critical hit.
void ExpectHit(float lost, float damage) {
    EXPECT_TRUE(std::fabs(lost - damage) < 1e-3f || std::fabs(lost - 1.5f * damage) < 1e-3f)
        << "lost " << lost << ", expected " << damage;
}

}  // namespace

TEST_F(TrackObjectTest, TrapDamageGrowsWithTheLevelAndSparesTheBots) {
    struct Case {
        int level;
        float player;
        float bot;
    };
    // A template damage of 10: +1.35 a level; bots take a 2.3rd of it, at least 10.
    const Case cases[] = {{1, 11.35f, 10.0f}, {10, 23.5f, 10.2173913f}, {24, 42.4f, 18.4347826f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Start(c.level);
        auto* spikes = Place(At("spikes", PlayerX(), R"("width": 2)"))->GetComponent<Obstance>();
        spikes->damage = 10.0f;  // the template before the level raises it
        const float before = P().currentHealth;
        Physics(2);
        EXPECT_NEAR(spikes->damage, c.player, 1e-4f);
        EXPECT_NEAR(spikes->DamageFor("Player"), c.player, 1e-4f);
        EXPECT_NEAR(spikes->DamageFor("Enemy"), c.bot, 1e-4f);
        ExpectHit(before - P().currentHealth, c.player);
    }
}

TEST_F(TrackObjectTest, ATrapReArmsAfterItsReloadAndActsOnOneRiderPerReload) {
    Start(1, true);
    // The player and a bot parked in the same strip of spikes for one second.
    Bot().SetPosition({P().BodyPosition().x - 0.55f, 0.0f, 0.0f});
    Place(At("spikes", PlayerX(), R"("width": 3)"));
    Fx().Step(2);
    const float playerBefore = P().currentHealth;
    const float botBefore = Bot().currentHealth;
    int hits = 0;
    float lastPlayer = playerBefore;
    float lastBot = botBefore;
    for (int frame = 0; frame < 60; ++frame) {
        Fx().Step(1);
        hits += (P().currentHealth < lastPlayer) + (Bot().currentHealth < lastBot);
        lastPlayer = P().currentHealth;
        lastBot = Bot().currentHealth;
    }
    // Disarmed for 0.2 s after each hit, re-armed by the next frame, acting on the next
    // step: about four hits a second between both riders, never one per step.
    EXPECT_GE(hits, 4);
    EXPECT_LE(hits, 5);
    EXPECT_LT(P().currentHealth, playerBefore);
}

TEST_F(TrackObjectTest, AContinuousSourceHurtsAtMostOncePerTenthOfASecond) {
    Start(1);
    int hits = 0;
    float last = P().currentHealth;
    for (int frame = 0; frame < 60; ++frame) {  // one second, a hit offered every frame
        P().OnDamaged(nullptr, nullptr, 1.0f, false, true, false);
        hits += P().currentHealth < last;
        last = P().currentHealth;
        Fx().Step(1);
    }
    EXPECT_GE(hits, 9);
    EXPECT_LE(hits, 11);
}

TEST_F(TrackObjectTest, FirePoisonAndMudAfflictTheRiderThatRidesIn) {
    struct Case {
        const char* type;
        bool (*caught)(const PlayerController&);
        void (*check)(const PlayerController&, float lost);
        int effect;  // the pooled effect shown on the rider as it is caught; -1 none
    };
    const Case cases[] = {
        {"fire", [](const PlayerController& p) { return p.burnCount > 0; },
         [](const PlayerController& p, float lost) {
             EXPECT_EQ(p.burnCount, 5) << "set burning; the ticks are still to come";
             EXPECT_NEAR(p.burnDamage, 0.5f * (Kinds().fire.damage + 1.35f), 1e-4f);
             ExpectHit(lost, Kinds().fire.damage + 1.35f);
         },
         EffectManager::kFireFlash},
        {"toxic", [](const PlayerController& p) { return p.toxicCount > 0; },
         [](const PlayerController& p, float lost) {
             EXPECT_NEAR(p.toxicDamage, Kinds().toxic.damage + 1.35f, 1e-4f);
             EXPECT_FLOAT_EQ(lost, 0.0f) << "the pool itself deals nothing";
         },
         EffectManager::kPoisonImpact},
        {"mud", [](const PlayerController& p) { return p.slowCount > 0; },
         [](const PlayerController& p, float lost) {
             EXPECT_FLOAT_EQ(p.slowRatio, 0.7f);
             EXPECT_TRUE(p.mudObj->activeSelf());
             EXPECT_FLOAT_EQ(lost, 0.0f);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Start(1);
        Place(At(c.type, PlayerX() + 3.0f, R"("width": 2)"));
        P().Ready();
        const float before = P().currentHealth;
        ASSERT_TRUE(Fx().StepUntil([&] { return c.caught(P()); }, 60 * 3));
        c.check(P(), before - P().currentHealth);
        if (c.effect >= 0) {
            // Some of the pool's effects are done within the frame headless (no particles
            // live on), so look for the one that went off at the rider.
            const auto& pool = *EffectManager::Instance->list[static_cast<size_t>(c.effect)];
            int atRider = 0;
            for (const EffectAbstract* e : pool.members()) {
                if ((e->transform()->position() - P().BodyPosition()).Magnitude() < 1.0f) ++atRider;
            }
            EXPECT_EQ(atRider, 1);
        }
    }
    // Poison hurts through its ticks instead, the first on the very next step.
    Start(1);
    Place(At("toxic", PlayerX() + 3.0f, R"("width": 2)"));
    P().Ready();
    const float before = P().currentHealth;
    ASSERT_TRUE(Fx().StepUntil([&] { return P().currentHealth < before; }, 60 * 3));
    EXPECT_GT(P().toxicCount, 0);
    const float lost = before - P().currentHealth;
    Physics(1);  // the log looks at the riders once a step
    EXPECT_GE(HazardLog::Instance->player.damageBy[static_cast<size_t>(HazardKind::Toxic)], lost - 1e-3f);
    EXPECT_FLOAT_EQ(HazardLog::Instance->player.damageBy[static_cast<size_t>(HazardKind::Other)], 0.0f);
}

TEST_F(TrackObjectTest, AThornHurtsEveryRiderInFullAndThrowsItAwayFromItsCentre) {
    struct Case {
        const char* what;
        bool isBot;
        float offset;  // where the thorn stands from the bike
        bool ride;
        float direction;
    };
    const Case cases[] = {
        {"the player riding into one ahead", false, 3.0f, true, -1.0f},
        {"a bot riding into one ahead", true, 2.5f, true, -1.0f},
        {"the player with one dropped on its rear wheel", false, -0.9f, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(1, c.isBot);
        BikeControllerAbstract& rider = c.isBot ? static_cast<BikeControllerAbstract&>(Bot()) : P();
        const float before = rider.currentHealth;
        Place(At("thorn", rider.BodyPosition().x + c.offset));
        if (c.ride) rider.Ready();
        ASSERT_TRUE(Fx().StepUntil([&] { return rider.isKnockingBack; }, 60 * 3));
        EXPECT_GT(rider.GetRB()->velocity().x * c.direction, 5.0f) << "thrown away from the thorn";
        // Solid contact is not the gentler obstacle rule: bots take the full damage too.
        ExpectHit(before - rider.currentHealth, Kinds().thorn.damage + 1.35f);
    }
}

TEST_F(TrackObjectTest, TheSwingingBarSwingsBetweenItsBoundsAndKnocksARiderBack) {
    Start(1);
    engine::GameObject* root = Place(At("swingthorn", PlayerX() + 0.4f, R"("phase": 1.2)"));
    auto* swing = root->GetComponentInChildren<SwingThornTrap>();
    ASSERT_NE(swing, nullptr);
    float low = 0.0f;
    float high = 0.0f;
    bool knocked = false;
    for (int frame = 0; frame < 200; ++frame) {  // one whole swing
        Fx().Step(1);
        low = std::min(low, swing->transform()->localRotation());
        high = std::max(high, swing->transform()->localRotation());
        knocked = knocked || P().isKnockingBack;
    }
    EXPECT_NEAR(low, -70.0f, 0.5f);
    EXPECT_NEAR(high, 70.0f, 0.5f);
    EXPECT_TRUE(knocked) << "the thorn sweeps through an upright rider under the bar";
    EXPECT_LT(P().currentHealth, P().maxHealth);
}

TEST_F(TrackObjectTest, ASpeedPadFiresTheNitroOfEveryRiderThatRollsOntoIt) {
    Start(1, true);
    Bot().SetPosition({P().BodyPosition().x - 3.0f, 0.0f, 0.0f});
    auto* pad = Place(At("speedpad", PlayerX() + 4.0f))->GetComponent<SpeedPad>();
    P().Ready();
    Bot().Ready();
    ASSERT_TRUE(Fx().StepUntil([&] { return P().isNitroing; }, 60 * 4));
    EXPECT_FLOAT_EQ(P().slowRatio, 2.0f);
    EXPECT_TRUE(pad->isFlashing());
    ASSERT_TRUE(Fx().StepUntil([&] { return Bot().isNitroing; }, 60 * 4)) << "the other side gets one too";
}

TEST_F(TrackObjectTest, AMovingPlatformWalksItsWaypointsAndCarriesTheRiderOnIt) {
    Start(1);
    // A deck at the start line's height moving 6 units right, the player standing on it.
    const float x0 = PlayerX();
    engine::GameObject* anchor = Place(R"({"type": "platform", "x": )" + std::to_string(x0) +
                                       R"(, "y": 0.25, "width": 3, "path": [[6, 0]]})");
    auto* platform = anchor->GetComponentInChildren<MoveablePlatform>();
    ASSERT_NE(platform, nullptr);
    P().SetPosition({0.0f, 0.4f, 0.0f});
    ASSERT_TRUE(Fx().StepUntil([&] { return platform->IsCarrying(P()); }, 60));
    const float deckStart = platform->transform()->position().x;
    const float riderStart = PlayerX();
    Fx().StepSeconds(1.0);
    const float moved = platform->transform()->position().x - deckStart;
    EXPECT_NEAR(moved, 3.0f, 0.15f) << "3 units a second";
    EXPECT_NEAR(PlayerX() - riderStart, moved, 0.15f) << "the rider stays on its spot of the deck";
    Fx().StepSeconds(1.5);
    EXPECT_NEAR(platform->transform()->position().x - deckStart, 6.0f - 1.5f, 0.2f)
        << "back from its last point";
    EXPECT_TRUE(platform->IsCarrying(P()));
}

TEST_F(TrackObjectTest, ACrateWallBurstsBeforeTheBikeAndStandsAgainNextRace) {
    Start(1);
    auto* crates = Place(At("crates", PlayerX() + 4.0f))->GetComponent<DestroyableBlock>();
    P().Ready();
    ASSERT_TRUE(Fx().StepUntil([&] { return crates->isDestroyed; }, 60 * 4));
    EXPECT_FALSE(crates->solid->enabled());
    EXPECT_TRUE(crates->pieces.front()->isSimulating()) << "its boards fly";
    const float wallX = crates->transform()->position().x;
    ASSERT_TRUE(Fx().StepUntil([&] { return PlayerX() > wallX + 2.0f; }, 60 * 4))
        << "the rider rides on through";
    EXPECT_FALSE(P().isKnockingBack);
    Fx().StepSeconds(2.5);
    EXPECT_FALSE(crates->pieces.front()->isSimulating()) << "the boards are gone after two seconds";
    EXPECT_FALSE(crates->pieces.front()->GetComponentInChildren<engine::SpriteRenderer>()->enabled());
    // A retry sets the round up again, and the wall with it.
    crates->gameObject()->SetActive(false);
    crates->gameObject()->SetActive(true);
    EXPECT_FALSE(crates->isDestroyed);
    EXPECT_TRUE(crates->solid->enabled());
}

TEST_F(TrackObjectTest, AStarIsCollectedByThePlayerAloneAndShowsAgainOnItsNextRace) {
    Start(1, true);
    auto* mine = Place(At("star", PlayerX() + 4.0f, R"("color": "red")"))->GetComponent<Star>();
    Bot().SetPosition({P().BodyPosition().x + 2.0f, 0.0f, 0.0f});
    auto* theirs = Place(At("star", Bot().BodyPosition().x + 3.0f))->GetComponent<Star>();
    // Stars float where a bike rides through them.
    mine->transform()->SetLocalPosition(mine->transform()->localPosition() +
                                        engine::Vector3{0.0f, 0.8f, 0.0f});
    theirs->transform()->SetLocalPosition(theirs->transform()->localPosition() +
                                          engine::Vector3{0.0f, 0.8f, 0.0f});
    Fx().Step(2);
    EXPECT_EQ(mine->sr->color, Controller::Instance->GetColor(BlockType::Red));
    Bot().Ready();
    Fx().StepSeconds(2.0);
    EXPECT_FALSE(theirs->isCollected()) << "a bot has no catcher for stars";
    P().Ready();
    ASSERT_TRUE(Fx().StepUntil([&] { return mine->isCollected(); }, 60 * 4));
    Fx().StepSeconds(0.5);
    EXPECT_FALSE(mine->isShown());
    mine->gameObject()->SetActive(false);
    mine->gameObject()->SetActive(true);
    EXPECT_TRUE(mine->isShown());
}

TEST_F(TrackObjectTest, TheLogNamesTheHazardThatKilledARiderAndCountsTheDamage) {
    Start(1);
    HazardLog& log = *HazardLog::Instance;
    P().currentHealth = 12.0f;
    Place(At("fire", PlayerX(), R"("width": 2)"));
    ASSERT_TRUE(Fx().StepUntil([&] { return P().isDead; }, 60 * 8));
    Physics(2);
    EXPECT_EQ(log.player.deaths, 1);
    EXPECT_EQ(log.player.deathsBy[static_cast<size_t>(HazardKind::Fire)], 1);
    EXPECT_NEAR(log.player.damage, 12.0f, 1e-3f);
    EXPECT_NEAR(log.player.damageBy[static_cast<size_t>(HazardKind::Fire)], 12.0f, 1e-3f);
}
