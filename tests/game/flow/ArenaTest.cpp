/*
 * Plays real arena levels in a simulated game and checks refills, the boss, goals, drawing,
 * rosters, endings, stars, rewards and the bot pool. A level test creates a GameFixture, reaches
 * an ArenaLevelMap through GameController::Instance, calls SetUp and steps the game until the
 * player is active; after that it kills bots, moves riders or calls Check and reads the outcome.
 * Numbers that shape the starting field are set before SetUp, while forced rounds, health and kill
 * counts come after it. SetUp counts levels from 1; maps and rounds are indexed from 0.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioClip.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/Goal.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/AIManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/MessagePanel.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

// A level started the way the menus start it, with its tuning adjusted first, and
// stepped until the countdown is over.
class ArenaTest : public ::testing::Test {
protected:
    // Level 8 is entry 7 of the list. The level must be an arena, because the result of the cast
    // is dereferenced as it is.
    ArenaLevelMap& Map(int level) {
        return *dynamic_cast<ArenaLevelMap*>(
            GameController::Instance->levelManager->maps[0][static_cast<size_t>(level - 1)]);
    }
    // The tuning runs before SetUp, so the starting field is built from the changed numbers. A
    // level that does not become active in time is recorded as a plain failure, since a fatal
    // assertion cannot be used in a function that returns a value; the test then carries on with
    // the map.
    ArenaLevelMap& Start(int level, const std::function<void(ArenaLevelMap&)>& tune = {}) {
        ArenaLevelMap& map = Map(level);
        if (tune) tune(map);
        GameController::Instance->SetUp(level, false, false);
        EXPECT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        return map;
    }
    PlayerController& player() { return *PlayerController::Instance; }
    // Puts the player on the track of its round at x (a little above the ground).
    void PlacePlayer(float x) {
        // Each round lies 20 below the one before, so in round 1 the player is put at -20 + 3 =
        // -17. The round is read from arena, which must be assigned before this is called.
        const float y = -20.0f * static_cast<float>(arena->currentRound);
        player().SetPosition({x, y + 3.0f, 0.0f});
        fx.Step(30);
    }
    GameFixture fx;
    ArenaLevelMap* arena = nullptr;
};

}  // namespace

TEST_F(ArenaTest, FirstGroupStartsBesideThePlayer) {
    arena = &Start(3);  // two bots at the start
    ASSERT_EQ(arena->bots.size(), 2u);
    // totalAlive counts the bots alone, 2 here, while the UI's list also holds the player and so
    // has 3 entries.
    EXPECT_EQ(arena->totalAlive, 2);
    EXPECT_EQ(GameUI::Instance->riders.size(), 3u);
    for (BotController* bot : arena->bots) {
        EXPECT_TRUE(bot->isActive);
        EXPECT_GE(bot->level, arena->botLevelMin);
        EXPECT_LE(bot->level, arena->botLevelMax);
    }
    EXPECT_EQ(SoundManager::Instance->CountOf(SFX::countDown), 1);
    // The camera may still be in its starting move when the player becomes active, so either the
    // flag or an offset already past 0.9 will do.
    EXPECT_TRUE(CameraFlow::Instance->startRace || CameraFlow::Instance->offset.x > 0.9f);
}

TEST_F(ArenaTest, NoBotIsGeneratedWhenTheFirstGroupIsTheWholeField) {
    arena = &Start(2, [](ArenaLevelMap& m) {
        m.totalBot = m.totalFirstBot = 2;
        m.haveBoss = false;
    });
    PlacePlayer(30.0f);
    arena->bots[0]->Dead();
    // A refill arrives some time after the death, so the test waits before concluding that none is
    // coming. The dead bot stays in the list, which keeps 2 entries while totalAlive drops to 1.
    fx.StepSeconds(6.0);
    EXPECT_EQ(arena->bots.size(), 2u);
    EXPECT_EQ(arena->totalAlive, 1);
    EXPECT_EQ(arena->totalKill, 1);
}

TEST_F(ArenaTest, AKillInRoundZeroBringsOneBotBehindThePlayer) {
    arena = &Start(8, [](ArenaLevelMap& m) {
        m.totalBot = 8;
        m.totalFirstBot = 2;
        m.haveBoss = false;
    });
    PlacePlayer(45.0f);  // past the level's first thorn, whose knock would throw the player back
    // The count changes at once and the list later: 2 - 1 dead + 1 scheduled = 2 alive, while bots
    // reaches 3 entries only when the new one is on the track.
    arena->bots[0]->Dead();
    EXPECT_EQ(arena->totalAlive, 2);  // counted when scheduled
    // Fatal, because bots.back() would otherwise be one of the first group and the position check
    // would say nothing about a refill.
    ASSERT_TRUE(fx.StepUntil([&] { return arena->bots.size() == 3u; }, 60 * 5));
    BotController* spawned = arena->bots.back();
    // Spawned behind; its catch-up boost may well bring it level within a few seconds.
    EXPECT_LT(spawned->BodyPosition().x, player().BodyPosition().x);
    fx.StepSeconds(4.0);
    EXPECT_EQ(arena->bots.size(), 3u);
    EXPECT_EQ(spawned->currentRound, player().currentRound);
}

TEST_F(ArenaTest, ABotBroughtInOnTheSecondRoundLandsOnItsTrackNotOnTheRoundAbove) {
    // Rounds lie 20 below one another, and a track may dip most of the way down to the
    // next: the spawn's search for ground, which starts above the player, must look past
    // the round above (a bot put there races the wrong round's track).
    arena = &Start(2, [](ArenaLevelMap& m) { m.haveBoss = false; });
    // The map's round decides the height PlacePlayer picks, and the player's must agree with it.
    // No goal has been crossed, so the object of round 1 is switched on by hand as well.
    arena->currentRound = player().currentRound = 1;
    arena->rounds[1]->gameObject()->SetActive(true);
    PlacePlayer(30.0f);
    const float ground = player().BodyPosition().y;
    // Ground that belongs to round 0 but hangs 6 above the resting player, over x from 0 to 40 and
    // so over the player's x = 30. A search downwards from higher up meets it before the right
    // track.
    engine::GameObject* dip = fx.scene().CreateObject("Ground", arena->rounds[0]->gameObject());
    dip->tag = "Ground";
    dip->layer = GameLayers::Ground;
    dip->AddComponent<engine::EdgeCollider2D>()->points = {{0.0f, ground + 6.0f}, {40.0f, ground + 6.0f}};
    fx.Step(1);
    arena->GenBot();
    BotController* spawned = arena->bots.back();
    EXPECT_EQ(spawned->currentRound, 1);
    // The limit of 3 is halfway between the player's track and the edge 6 above it, so a bot on
    // the wrong one fails by height even if its currentRound is right.
    EXPECT_LT(spawned->BodyPosition().y, ground + 3.0f);  // on round 2's track, under the dip
}

TEST_F(ArenaTest, EveryBotOfTheLevelIsBuiltBeforeTheRaceAndNoneDuringIt) {
    arena = &Start(8, [](ArenaLevelMap& m) {
        m.totalBot = 6;
        m.totalFirstBot = 2;
        m.haveBoss = false;
    });
    const auto& pool = AIManager::Instance->pool();
    // All 6 bots exist although only 2 are racing, so a refill takes one from the pool and none
    // has to be built in mid-race.
    EXPECT_EQ(pool.size(), 6);
    PlacePlayer(30.0f);
    arena->bots[0]->Dead();
    ASSERT_TRUE(fx.StepUntil([&] { return arena->bots.size() == 3u; }, 60 * 5));
    EXPECT_EQ(pool.size(), 6);
    // In use are the dead bot, the survivor of the first group and the refill: 1 + 1 + 1 = 3.
    EXPECT_EQ(pool.inUseCount(), 3) << "the dead stay out until the round ends";
}

TEST_F(ArenaTest, RefillsGrowWithTheRoundAndStayUnderTheCaps) {
    struct Case {
        int round;
        int expected;
    };
    // With 2 bots alive and 1 killed, round 0 gives 2 - 1 + 1 = 2 and round 2 gives 2 - 1 + 3 = 4.
    // The field of 10 leaves 8 to come, so the total limits neither case.
    for (const Case c : {Case{0, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.round);
        // A new game for each case, so that the kill and the forced round do not carry over. This
        // one is stepped, not the one of the test class.
        GameFixture local;
        auto& m = *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->maps[0][7]);
        m.totalBot = 10;
        m.totalFirstBot = 2;
        m.haveBoss = false;
        GameController::Instance->SetUp(8, false, false);
        ASSERT_TRUE(local.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        // Only the map's round is moved; the player's is left alone, and the expected number of
        // refills goes with the map's.
        m.currentRound = c.round;  // as if the player had reached it
        const int before = m.totalAlive;
        m.bots[0]->Dead();
        // One bot died and `expected` were scheduled in its place.
        EXPECT_EQ(m.totalAlive, before - 1 + c.expected);
    }
}

TEST_F(ArenaTest, TheBossComesInsteadOfTheLastNormalBot) {
    arena = &Start(4, [](ArenaLevelMap& m) {
        m.haveBoss = true;
        m.totalBot = 3;
        m.totalFirstBot = 2;
        m.bossLevel = 4;
    });
    PlacePlayer(5.0f);
    arena->bots[0]->Dead();  // left = 3 - 1 - 1 = 1: the boss is asked for
    // The kill asks for the boss but does not place it: the request stays open until the player is
    // past x = 15. That is why the player is put at 5 first and at 20 later.
    EXPECT_TRUE(arena->isWaitingForBot);
    fx.StepSeconds(3.0);
    EXPECT_EQ(arena->boss, nullptr);  // the player has not passed x = 15 yet
    PlacePlayer(20.0f);
    ASSERT_TRUE(fx.StepUntil([&] { return arena->boss != nullptr; }, 60 * 3));
    EXPECT_TRUE(arena->boss->isBoss);
    EXPECT_NE(arena->boss->info.name.find(" THE BADASS"), std::string::npos);
    EXPECT_EQ(arena->boss->level, 4);
    EXPECT_TRUE(GameUI::Instance->bossWarningShown);
    EXPECT_EQ(fx.audio().CountPlays("warning"), 1);
    fx.StepSeconds(1.2);  // the race theme fades out, the boss theme in
    ASSERT_NE(SoundManager::Instance->currentMusic(), nullptr);
    // The expected track follows the theme switch, so the check holds with the event music on or
    // off.
    EXPECT_EQ(SoundManager::Instance->currentMusic()->name(),
              Controller::Instance->isPlayEventThemeMusic ? "eventBossTheme" : "bossTheme");
    EXPECT_TRUE(arena->boss->bossIcon->activeSelf());
    EXPECT_FALSE(arena->boss->normalIcon->activeSelf());
    EXPECT_TRUE(arena->boss->haveTrail);
}

TEST_F(ArenaTest, TheBossTriggerIsAtAFifthOfTheLastRound) {
    arena = &Start(1, [](ArenaLevelMap& m) {
        m.haveBoss = true;
        m.totalBot = 3;
        m.totalFirstBot = 1;
    });
    // No bot is killed here, so the request comes from the player's position alone. With a goal at
    // 100 the trigger would be at 20, and the player would stand at 18 and then at 22. Level 1 has
    // one round, so its first is also its last.
    const float fifth = arena->GetGoalDistance() / 5.0f;
    PlacePlayer(fifth - 2.0f);
    EXPECT_FALSE(arena->isWaitingForBot);
    PlacePlayer(fifth + 2.0f);
    EXPECT_TRUE(arena->isWaitingForBot);
    // Read after the request, so it already includes what the request counted. A second request
    // during the next steps would show as a change.
    const int alive = arena->totalAlive;
    fx.Step(10);
    EXPECT_EQ(arena->totalAlive, alive);  // requested once only
}

TEST_F(ArenaTest, AGoalReportsEachLivingRiderOnce) {
    arena = &Start(2);
    Goal* goal = arena->goal[0]->gameObject()->GetComponent<Goal>();
    // The bike's collider sits on the first child of the rider's body. It is handed to the goal
    // directly, without the physics, so the number of hits is exact.
    engine::Collider2D* bike =
        player().GetBody()->GetChild(0)->gameObject()->GetComponent<engine::Collider2D>();
    ASSERT_NE(bike, nullptr);
    goal->OnTriggerEnter2D(bike);
    goal->OnTriggerEnter2D(bike);  // bounced: the same rider again
    // Two hits take the player from round 0 to 1, not to 2, and the map's round goes along.
    EXPECT_EQ(player().currentRound, 1);
    EXPECT_EQ(arena->currentRound, 1);
    BotController* bot = arena->bots[0];
    // The flag is set directly instead of calling Dead(), so the kill's other effects stay out of
    // this test.
    bot->isDead = true;
    goal->OnTriggerEnter2D(bot->GetBody()->GetChild(0)->gameObject()->GetComponent<engine::Collider2D>());
    EXPECT_EQ(bot->currentRound, 0);
}

TEST(ArenaGoals, AGoalMovesOnOnlyTheRidersOfItsOwnRound) {
    // Riders of one round pass under or over the goal of the round beside theirs at the
    // same x (rounds lie 20 units apart; their tracks climb and dip). Each rides on its
    // own bike through the other round's goal x and then to its own goal.
    struct Case {
        const char* what;
        int level;
        int round;      // the rider's round
        int otherGoal;  // the round whose goal it passes first
        bool bot;
    };
    // The texts count rounds from 1 and the fields from 0: round 3 under round 2's goal is round
    // 2, otherGoal 1.
    const Case cases[] = {
        {"level 4: the player in round 3 under round 2's goal", 4, 2, 1, false},
        {"level 9: the player in round 1 over round 2's goal", 9, 0, 1, false},
        {"level 19: a bot in round 2 under round 1's goal", 19, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture fx;
        auto& m = *dynamic_cast<ArenaLevelMap*>(
            GameController::Instance->levelManager->maps[0][static_cast<size_t>(c.level - 1)]);
        m.canGen = false;
        m.haveBoss = false;
        GameController::Instance->SetUp(c.level, false, false);
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        const LevelData& data = GameFixture::Content()->levels.levels[static_cast<size_t>(c.level - 1)];
        // Both rounds are on the track, as they are once any rider has reached them.
        for (engine::Transform* round : m.rounds) round->gameObject()->SetActive(true);
        BikeControllerAbstract* rider = PlayerController::Instance;
        if (c.bot) {
            rider = m.bots[0];
        } else {
            // Moved for the player's cases only: a bot can be a round ahead while the map stays in
            // the player's round.
            m.currentRound = c.round;
        }
        rider->currentRound = c.round;
        // The rider starts 5 before the other goal and 0.3 above its own track. SurfaceY knows
        // nothing of the round's depth, so that is taken off: for index 2, two spacings of 20 make
        // 40.
        const float x = m.goalDistances[static_cast<size_t>(c.otherGoal)] - 5.0f;
        const float y = LevelBuilder::SurfaceY(data.rounds[static_cast<size_t>(c.round)], x) -
                        LevelBuilder::kRoundSpacing * static_cast<float>(c.round);
        rider->SetPosition({x, y + 0.3f, 0.0f});
        const float past = m.goalDistances[static_cast<size_t>(c.otherGoal)] + 3.0f;
        // The result is not checked, because the wait ends on either outcome: the rider is past
        // the goal, or some rider was moved on. The lines below tell them apart, and a timeout
        // fails the position check.
        fx.StepUntil([&] { return rider->BodyPosition().x > past || !m.roundChanges.empty(); }, 60 * 10);
        if (!m.roundChanges.empty()) {
            ADD_FAILURE() << "moved on from round " << m.roundChanges[0].round + 1 << " at x "
                          << m.roundChanges[0].position.x;
            // The rest assumes a rider still in its own round, so this case ends here and the next
            // one still runs.
            continue;
        }
        EXPECT_GT(rider->BodyPosition().x, past);
        EXPECT_EQ(rider->currentRound, c.round);
        EXPECT_FALSE(m.isFinished);

        // Its own goal still moves it on, where the goal stands.
        ASSERT_TRUE(fx.StepUntil([&] { return !m.roundChanges.empty(); }, 60 * 10));
        // The list was empty until now, so entry 0 is the first crossing. It must be this rider's,
        // with the round it left and a place within 2 units of that round's goal.
        EXPECT_EQ(m.roundChanges[0].rider, rider);
        EXPECT_EQ(m.roundChanges[0].round, c.round);
        EXPECT_NEAR(m.roundChanges[0].position.x, m.goalDistances[static_cast<size_t>(c.round)], 2.0f);
        EXPECT_EQ(rider->currentRound, c.round + 1);
    }
}

namespace {

// Which round's object a drawable sits under, or -1 for none.
int RoundOf(const ArenaLevelMap& m, const engine::Drawable* d) {
    // Climbs from the drawable towards the root and stops at the first ancestor that is one of the
    // map's rounds. The result counts from 0, so messages add 1.
    for (const engine::Transform* t = d->transform(); t != nullptr; t = t->parent()) {
        for (size_t r = 0; r < m.rounds.size(); ++r) {
            if (m.rounds[r] == t) return static_cast<int>(r);
        }
    }
    return -1;
}

// True for a drawable on the root itself as well as below it, since the climb starts at the
// drawable's own transform.
bool IsUnder(const engine::Drawable* d, const engine::GameObject* root) {
    for (const engine::Transform* t = d->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject() == root) return true;
    }
    return false;
}

}  // namespace

TEST(ArenaDrawing, OnlyTheRoundInViewAndItsRidersAreDrawn) {
    GameFixture fx;
    auto& m = *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->maps[0][3]);
    m.canGen = false;
    m.haveBoss = false;
    GameController::Instance->SetUp(4, false, false);
    ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
    PlayerController& p = *PlayerController::Instance;
    const LevelData& data = GameFixture::Content()->levels.levels[3];
    // The player rides over the goals of rounds 1 and 2 into round 3; the bots stay behind.
    for (int r = 0; r < 2; ++r) {
        // The player is set down 4 before the goal and rides over it, so the real trigger changes
        // the round. Waiting for each change keeps the order, because a goal moves on only riders
        // of its own round.
        const float x = m.goalDistances[static_cast<size_t>(r)] - 4.0f;
        const float y =
            LevelBuilder::SurfaceY(data.rounds[static_cast<size_t>(r)], x) - 20.0f * static_cast<float>(r);
        p.SetPosition({x, y + 0.3f, 0.0f});
        ASSERT_TRUE(fx.StepUntil([&] { return m.currentRound == r + 1; }, 60 * 5));
    }
    fx.StepSeconds(2.0);
    ASSERT_EQ(p.currentRound, 2);
    engine::RenderSystem& render = fx.world().render();
    // The frame is built by hand and read with no step in between, so the drawn list matches the
    // rounds asserted just above.
    render.BuildFrame();
    int drawnOfRound3 = 0;
    for (const engine::Drawable* d : render.drawn()) {
        if (d == nullptr) continue;
        const int round = RoundOf(m, d);
        // A drawable under no round gives -1 and is allowed; of the rounds, only index 2 may
        // appear.
        EXPECT_TRUE(round == -1 || round == 2) << d->gameObject()->name << " of round " << round + 1;
        if (round == 2) ++drawnOfRound3;
        for (const BotController* bot : m.bots)
            EXPECT_FALSE(IsUnder(d, bot->gameObject())) << "a bot of round " << bot->currentRound + 1;
    }
    // Without this an empty list would pass, as none of the checks in the loop would run.
    EXPECT_GT(drawnOfRound3, 0);
}

TEST(ArenaDrawing, TheFinishStaysInViewBehindTheWinBanner) {
    GameFixture fx;
    auto& m = *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->maps[0][1]);
    m.canGen = false;
    m.haveBoss = false;
    GameController::Instance->SetUp(2, false, false);
    ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
    PlayerController& p = *PlayerController::Instance;
    const LevelData& data = GameFixture::Content()->levels.levels[1];
    for (int r = 0; r < 2; ++r) {
        const float x = m.goalDistances[static_cast<size_t>(r)] - 4.0f;
        const float y =
            LevelBuilder::SurfaceY(data.rounds[static_cast<size_t>(r)], x) - 20.0f * static_cast<float>(r);
        p.SetPosition({x, y + 0.3f, 0.0f});
        ASSERT_TRUE(fx.StepUntil([&] { return p.currentRound == r + 1; }, 60 * 5));
    }
    ASSERT_TRUE(m.isFinished);
    const float goal = m.goalDistances[1];
    // Looks every 0.2 s for at most 2 s and stops once the level is done. The height limit of -10
    // lies halfway between round 0 and round 1, which is 20 lower.
    for (int i = 0; i < 10 && !GameController::Instance->isLevelDone; ++i) {
        fx.StepSeconds(0.2);
        EXPECT_GT(p.BodyPosition().x, goal - 2.0f);
        EXPECT_LT(p.BodyPosition().y, -10.0f);  // still on the last round's track
        EXPECT_GT(CameraFlow::Instance->transform()->position().x, goal - 10.0f);
        // The camera has to stay with round 1, the last one, although the player's own count is
        // already 2.
        EXPECT_EQ(CameraFlow::Instance->round, 1);
    }
}

namespace {

// What the player sees of one bot: who it is and what it looks like.
struct Rider {
    std::string name;
    engine::Color color;
    int level;
    bool boss;
    // Body parts first, then the bike. Sprites are compared by address, so two riders are equal
    // only if both runs use the same sprite objects; a copy of the same picture would differ.
    std::vector<const engine::Sprite*> look;
    bool operator==(const Rider&) const = default;
};

// Level 4 on the autopilot with seed 5, its frames timed `frames`, until the boss is
// on the track; every bot that raced, in spawn order. Its pickups and turrets are taken
// off and the player is kept alive: who races is the question, not who wins the fight.
std::vector<Rider> WhoRaces(const std::vector<float>& frames) {
    GameFixture::Options o;
    o.seed = 5;
    o.startLevel = 4;
    o.autoplay = true;
    GameFixture fx(o);
    ArenaLevelMap* m = nullptr;
    // At most 14400 frames, which is 4 minutes at 60 a second.
    for (int i = 0; i < 60 * 60 * 4 && (m == nullptr || m->boss == nullptr); ++i) {
        // The frame times repeat from the start of the list, which must not be empty: with 5
        // entries, frame 7 uses entry 2.
        fx.scene().Frame(frames[static_cast<size_t>(i) % frames.size()]);
        auto* now = dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
        // The selected map can be null or change while the game starts, so the armoury is cleared
        // whenever a new one turns up, not on every frame.
        if (now != nullptr && now != m) fx.ClearArmoury();
        m = now;
        if (PlayerController* player = PlayerController::Instance) player->currentHealth = player->maxHealth;
    }
    std::vector<Rider> riders;
    // Empty when no arena was selected at the end. If the time ran out before the boss came, the
    // last entry is no boss, which the caller checks through back().
    if (m == nullptr) return riders;
    for (const BotController* bot : m->bots) {
        Rider r{bot->info.name, bot->info.color, bot->level, bot->isBoss, {}};
        for (const engine::SpriteRenderer* part : bot->bodyParts) r.look.push_back(part->sprite);
        r.look.push_back(bot->bikeSR->sprite);
        riders.push_back(std::move(r));
    }
    return riders;
}

}  // namespace

TEST(ArenaRoster, TheSeedDecidesWhoRacesWhateverTheFrameTimes) {
    // Steady frames as headless runs take them, and a window's uneven ones.
    const std::vector<Rider> steady = WhoRaces({1.0f / 60.0f});
    const std::vector<Rider> window =
        WhoRaces({1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 30.0f, 1.0f / 90.0f, 0.021f});
    ASSERT_GE(steady.size(), 3u);
    ASSERT_TRUE(steady.back().boss);
    ASSERT_TRUE(window.back().boss);
    // The races may differ in how many bots came before the boss, so the shorter list sets the
    // range and its last entry is left out. With 5 and 6 riders, entries 0 to 3 are compared; the
    // bosses are compared on their own below.
    const size_t n = std::min(steady.size(), window.size()) - 1;
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(steady[i] == window[i]) << steady[i].name << " / " << window[i].name;
    }
    EXPECT_TRUE(steady.back() == window.back()) << steady.back().name << " / " << window.back().name;
    // And no two of them share a name.
    for (size_t i = 0; i < steady.size(); ++i) {
        for (size_t j = i + 1; j < steady.size(); ++j) EXPECT_NE(steady[i].name, steady[j].name);
    }
}

TEST(ArenaRoster, BotsOfOneRaceNeverShareAName) {
    // A long race's worth of bots: the first group and refills after every kill.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        GameFixture::Options o;
        o.seed = seed;
        GameFixture fx(o);
        auto& m = *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->maps[0][7]);
        m.totalBot = 12;
        m.totalFirstBot = 4;
        m.haveBoss = true;
        GameController::Instance->SetUp(8, false, false);
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        PlayerController& p = *PlayerController::Instance;
        p.SetPosition({30.0f, 3.0f, 0.0f});
        // Each pass kills the first bot still alive in spawn order, allows 4 seconds for refills
        // and puts the player back at x = 30 in round 0, so that the race goes on for further
        // kills.
        for (int kill = 0; kill < 8 && !m.isFinished; ++kill) {
            for (BotController* bot : m.bots) {
                if (!bot->isDead) {
                    bot->Dead();
                    break;
                }
            }
            fx.StepSeconds(4.0);
            p.SetPosition({30.0f, 3.0f, 0.0f});
        }
        EXPECT_GE(m.bots.size(), 8u);
        for (size_t i = 0; i < m.bots.size(); ++i) {
            for (size_t j = i + 1; j < m.bots.size(); ++j) {
                // An object listed twice would match its own name, so only different objects are
                // compared.
                if (m.bots[i] != m.bots[j]) EXPECT_NE(m.bots[i]->info.name, m.bots[j]->info.name);
            }
        }
    }
}

TEST(ArenaDrawing, ThePlayerIsDrawnOverEveryBot) {
    GameFixture fx;
    GameController::Instance->SetUp(3, false, false);  // two bots beside the player
    ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
    const auto& m = *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    engine::RenderSystem& render = fx.world().render();
    render.BuildFrame();
    // A place in the drawn list is a place in the drawing order, later over earlier. The player's
    // first part must come after the last part of any bot. Null entries still advance i, so the
    // numbers stay true positions.
    int firstOfPlayer = -1;
    int lastOfBot = -1;
    int i = 0;
    for (const engine::Drawable* d : render.drawn()) {
        if (d != nullptr && IsUnder(d, PlayerController::Instance->gameObject()) && firstOfPlayer < 0)
            firstOfPlayer = i;
        for (const BotController* bot : m.bots) {
            if (d != nullptr && IsUnder(d, bot->gameObject())) lastOfBot = i;
        }
        ++i;
    }
    // -1 means that no part was found. With no bot drawn, the comparison below would pass without
    // showing anything.
    ASSERT_GE(firstOfPlayer, 0);
    ASSERT_GE(lastOfBot, 0);  // a bot is in view at the start
    EXPECT_GT(firstOfPlayer, lastOfBot);
}

TEST_F(ArenaTest, BotsCrossingAGoalMoveToTheirNextRound) {
    arena = &Start(2);
    BotController* bot = arena->bots[0];
    // Check is called directly, so the bot need not ride. It lands at the start of round 1: 5
    // before x = 0 and one spacing down, at -20.
    arena->Check(bot, bot->gameObject());
    EXPECT_EQ(bot->currentRound, 1);
    EXPECT_NEAR(bot->transform()->localPosition().x, -5.0f, 1e-4f);
    EXPECT_NEAR(bot->transform()->localPosition().y, -20.0f, 1e-4f);
    EXPECT_TRUE(arena->rounds[1]->gameObject()->activeSelf());  // even with the player still in round 0
    EXPECT_EQ(player().currentRound, 0);
}

TEST_F(ArenaTest, ABotFinishingFirstLosesTheLevelAfterItsSequence) {
    arena = &Start(1);
    BotController* bot = arena->bots[0];
    arena->Check(bot, bot->gameObject());  // one round: that was its last goal
    EXPECT_TRUE(arena->didBotArrive);
    EXPECT_TRUE(arena->isFinished);
    EXPECT_TRUE(player().isFinished);
    EXPECT_TRUE(fx.HasEvent("Bot_Arrived_001"));
    // The race is over within the call to Check, but the level is done only after the notice has
    // been answered.
    EXPECT_FALSE(GameController::Instance->isLevelDone);
    // The race ends with a notice that waits for the player's OK; the back key does not
    // skip it.
    ASSERT_TRUE(fx.StepUntil([] { return MessagePanel::Instance->isOpen(); }, 60 * 6));
    EXPECT_EQ(MessagePanel::Instance->title(), "You lost");
    engine::Input& input = fx.world().input();
    // Held for one step and then released, so the game sees a single press. The 2 seconds that
    // follow give a wrong reaction time to show.
    input.InjectKey(engine::Key::Escape, true);
    fx.Step(1);
    input.InjectKey(engine::Key::Escape, false);
    fx.StepSeconds(2.0);
    EXPECT_TRUE(MessagePanel::Instance->isOpen());
    EXPECT_FALSE(GameController::Instance->isLevelDone);
    input.InjectKey(engine::Key::Enter, true);
    fx.Step(1);
    input.InjectKey(engine::Key::Enter, false);
    ASSERT_TRUE(fx.StepUntil([] { return GameController::Instance->isLevelDone; }, 60));
    EXPECT_EQ(GameUI::Instance->result, GameUI::Result::Lost);
    EXPECT_EQ(PrefInfo::GetLevelStats(1), "01");
}

TEST_F(ArenaTest, ABotFinishingWhileThePlayerIsDeadOnlyStopsTheRace) {
    arena = &Start(1);
    // The death has to come before the crossing. The arrival is then still noted and the bot
    // stops, but Bot_Arrived_001 is not logged as it is with a living player.
    player().Dead();
    EXPECT_TRUE(fx.HasEvent("Player_Dead_001"));
    BotController* bot = arena->bots[0];
    arena->Check(bot, bot->gameObject());
    EXPECT_TRUE(arena->didBotArrive);
    EXPECT_NEAR(bot->transform()->localPosition().x, -5.0f, 1e-4f);
    EXPECT_FALSE(fx.HasEvent("Bot_Arrived_001"));
    EXPECT_TRUE(bot->isFinished);
}

namespace {

// The selected map is read after SetUp, which chooses it. There is no tuning here, so what callers
// change applies to a race already under way.
ArenaLevelMap& StartIn(GameFixture& fx, int level) {
    GameController::Instance->SetUp(level, false, false);
    EXPECT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
    return *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
}

// Walks a copy, because a death can bring in new bots, and adding to the list during the walk
// would invalidate its iterators. Bots added meanwhile are not killed.
void KillAll(ArenaLevelMap& m) {
    const std::vector<BotController*> bots = m.bots;
    for (BotController* b : bots) b->Dead();
}

void LastGoal(ArenaLevelMap& m) {
    // The player's crossing of the last goal, as its trigger reports it.
    PlayerController::Instance->currentRound = m.GetTotalRound() - 1;
    m.currentRound = m.GetTotalRound() - 1;
    // Both rounds must already be the last, index 1 in level 2, for this to count as the final
    // goal. For the player the goal is passed as the first argument; for a bot it is the bot.
    m.Check(m.goal.back()->gameObject()->GetComponent<Goal>(), m.goal.back()->gameObject());
}

}  // namespace

// A win by kills or by the goal is not final at once: the player's death a second later turns it
// into a loss, while a last goal after killing all leaves it a win.
TEST(ArenaEndings, WhicheverEndComesFirstDecidesTheLevel) {
    struct Case {
        const char* what;
        std::function<void(GameFixture&, ArenaLevelMap&)> play;
        GameUI::Result result;
    };
    const Case cases[] = {
        {"kill-all alone", [](GameFixture&, ArenaLevelMap& m) { KillAll(m); }, GameUI::Result::Won},
        {"kill-all then death within 2 s",
         [](GameFixture& fx, ArenaLevelMap& m) {
             KillAll(m);
             // One second falls inside the delay before the level is done, so the next event
             // arrives while the result is still open.
             fx.StepSeconds(1.0);
             PlayerController::Instance->Dead();
         },
         GameUI::Result::Lost},
        {"kill-all then the last goal within 2 s",
         [](GameFixture& fx, ArenaLevelMap& m) {
             KillAll(m);
             fx.StepSeconds(1.0);
             LastGoal(m);
         },
         GameUI::Result::Won},
        {"last goal then death within 2.5 s",
         [](GameFixture& fx, ArenaLevelMap& m) {
             LastGoal(m);
             fx.StepSeconds(1.0);
             PlayerController::Instance->Dead();
         },
         GameUI::Result::Lost},
        {"last goal alone", [](GameFixture&, ArenaLevelMap& m) { LastGoal(m); }, GameUI::Result::Won},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture fx;
        ArenaLevelMap& m = StartIn(fx, 2);
        c.play(fx, m);
        ASSERT_TRUE(fx.StepUntil([] { return GameController::Instance->isLevelDone; }, 60 * 8));
        fx.StepSeconds(3.0);  // nothing later may overturn it
        EXPECT_EQ(GameUI::Instance->result, c.result);
        // Compares two truth values: the stats must read "00" after a loss and something else
        // after a win.
        EXPECT_EQ(PrefInfo::GetLevelStats(2) == "00", c.result == GameUI::Result::Lost);
    }
}

TEST(ArenaEndings, KillAllWinLogsItsEventAndStartsBulletTime) {
    GameFixture fx;
    ArenaLevelMap& m = StartIn(fx, 2);
    // No step follows the last death, so bullet time, the star, the event and the player's finish
    // are all set within these calls.
    KillAll(m);
    EXPECT_TRUE(GameController::Instance->isBulletTime);
    EXPECT_TRUE(m.achievedStars[0]);
    EXPECT_TRUE(fx.HasEvent("Player_Won_KillAll_002_0"));
    EXPECT_TRUE(PlayerController::Instance->isFinished);
}

TEST(ArenaStars, CountedWhenTheWinIsDecidedAndNeverTakenBack) {
    struct Case {
        const char* what;
        int kills;
        float health;  // share of the maximum
        std::array<bool, 3> stars;
    };
    // The first star comes with the win, the second with the 2 kills of killRequire, the third
    // with at least half the health: 0.3 misses it, 0.5 and 0.9 earn it.
    const Case cases[] = {
        {"one star: few kills, hurt", 0, 0.3f, {true, false, false}},
        {"kill star", 2, 0.3f, {true, true, false}},
        {"health star at exactly half", 0, 0.5f, {true, false, true}},
        {"all three", 2, 0.9f, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture fx;
        ArenaLevelMap& m = StartIn(fx, 2);
        m.killRequire = 2;
        m.canGen = false;
        // Leaves at least one bot alive, because killing all would win the level before the goal
        // is crossed. With two bots and two kills wanted, one dies and totalKill is then written
        // as 2.
        for (int i = 0; i < c.kills && i < static_cast<int>(m.bots.size()) - 1; ++i)
            m.bots[static_cast<size_t>(i)]->Dead();
        m.totalKill = c.kills;  // the kill count the win is judged on
        PlayerController& p = *PlayerController::Instance;
        p.currentHealth = p.maxHealth * c.health;
        LastGoal(m);
        EXPECT_EQ(m.achievedStars, c.stars);
        // Health lost after the goal changes nothing: the stars were counted then.
        p.currentHealth = 1.0f;
        ASSERT_TRUE(fx.StepUntil([] { return GameController::Instance->isLevelDone; }, 60 * 5));
        const int count = static_cast<int>(std::count(c.stars.begin(), c.stars.end(), true));
        EXPECT_EQ(GameUI::Instance->resultStars, count);
    }
}

TEST(ArenaKills, RewardsByBotLevelAndBossAndNoneOnAReplay) {
    struct Case {
        bool boss;
        int level;
        bool replay;
        int coins;
    };
    // A normal bot brings 30 at level 0 and 40 at level 2, a level 4 boss 90, and the same boss on
    // a replayed level nothing.
    const Case cases[] = {
        {true, 4, false, 90}, {false, 2, false, 40}, {false, 0, false, 30}, {true, 4, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        GameFixture fx;
        // Stored before the level starts: with 5 levels unlocked, level 3 already counts as a
        // replay when SetUp runs.
        if (c.replay) fx.store().SetInt("TotalUnlockedLevel", 5);
        ArenaLevelMap& m = StartIn(fx, 3);
        m.canGen = false;
        BotController* bot = m.bots[0];
        // The bot is turned into the wanted kind after its spawn, so the reward has to go by these
        // fields at the moment of death.
        bot->isBoss = c.boss;
        bot->level = c.level;
        const int before = GameController::Instance->currentEarnedCoin;
        bot->Dead();
        bot->Dead();  // a second death changes nothing
        EXPECT_EQ(GameController::Instance->currentEarnedCoin - before, c.coins);
        EXPECT_EQ(m.totalKill, 1);
        // One sound for two calls of Dead(), and it is expected on a replay too, where no coins
        // are added.
        EXPECT_EQ(SoundManager::Instance->coinClipPlays, 1);
        EXPECT_EQ(SoundManager::Instance->CountOf(SFX::clap), c.boss ? 1 : 0);
        EXPECT_FALSE(bot->healthBarObj->activeSelf());
        const auto& riders = GameUI::Instance->riders;
        EXPECT_EQ(std::count(riders.begin(), riders.end(), bot), 0);
    }
}

TEST(BotPool, ReusesIdleBotsAndGrowsOnlyWhenAllAreBusy) {
    GameFixture fx;
    AIManager& pool = *AIManager::Instance;
    BotController* a = pool.Get();
    EXPECT_EQ(a->gameObject()->name, "Bot 0");
    EXPECT_FALSE(a->gameObject()->activeSelf());  // switched on by its set-up, where it stands
    a->Configure(pool.config.Get(0));
    // Set up before the next Get, so this bot is busy by then and the pool has to build Bot 1.
    a->SetUp({0, 0, 0}, "Player");
    BotController* b = pool.Get();
    EXPECT_NE(b, a);
    EXPECT_EQ(b->gameObject()->name, "Bot 1");
    b->Configure(pool.config.Get(1));
    b->SetUp({0, 0, 0}, "Player");
    b->isDead = true;
    // Takes back the dead bot and leaves the living one switched on. The Get below then returns
    // that same bot instead of building a third.
    pool.ClearUnuse();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(pool.Get(), b);
    // Switches off the living bot too but removes none: the pool keeps its 2 for later use.
    pool.ClearAll();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool.pool().size(), 2);
}
