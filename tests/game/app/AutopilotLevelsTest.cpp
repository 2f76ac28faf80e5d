#include <gtest/gtest.h>

#include "engine/store/SettingsStore.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

// The autopilot alone on a level's track (its bots stay home), so the track itself
// is what is being tested: every step, gap and ramp must be rideable, and its traps
// survivable with the upgrades a player has bought by then (late traps kill a rider
// without any in a touch or two, as they are meant to).
RunReport RideAlone(int level, uint64_t seed) {
    GameFixture::Options o;
    o.seed = seed;
    o.startLevel = level;
    o.autoplay = true;
    const std::shared_ptr<const GameContent> content = GameFixture::Content();
    o.prepareProfile = [&content, level](engine::SettingsStore& store) {
        content->upgrades.StoreReachedBy(store, level, static_cast<int>(content->levels.levels.size()));
    };
    GameFixture fx(o);
    for (LevelMap* map : GameController::Instance->levelManager->maps[0]) {
        auto* arena = dynamic_cast<ArenaLevelMap*>(map);
        arena->totalBot = arena->totalFirstBot = 0;
        arena->haveBoss = false;
    }
    return RaceRunner::Run(fx.world(), level, seed, 60LL * 60 * 8);
}

class EveryLevel : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(EveryLevel, AutopilotRidesItToTheLastGoalTheSameWayTwice) {
    const int level = GetParam();
    const RunReport first = RideAlone(level, 7);
    EXPECT_EQ(first.outcome, "win") << first.ToJson();
    EXPECT_EQ(first.rounds,
              static_cast<int>(
                  GameFixture::Content()->levels.levels[static_cast<size_t>(level - 1)].rounds.size()));
    const RunReport second = RideAlone(level, 7);
    EXPECT_EQ(first.ToJson(), second.ToJson());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EveryLevel,
                         ::testing::Range(1, static_cast<int>(GameFixture::Content()->levels.levels.size()) +
                                                 1));

TEST(Autopilot, RacesAgainstBotsReproduciblyForASeed) {
    auto race = [](uint64_t seed) {
        GameFixture::Options o;
        o.seed = seed;
        o.startLevel = 2;
        o.autoplay = true;
        GameFixture fx(o);
        return RaceRunner::Run(fx.world(), 2, seed, 60LL * 60 * 8);
    };
    const RunReport a = race(11);
    EXPECT_NE(a.outcome, "timeout") << a.ToJson();
    EXPECT_GE(a.botsSpawned, 2);
    EXPECT_EQ(a.ToJson(), race(11).ToJson());
}

TEST(Autopilot, TheReportSaysWhoWonAsTheScreenDoes) {
    // The tutorial's win goes home with no result screen; a level's opens one.
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        GameFixture::Options o;
        o.seed = 1;
        o.startLevel = level;
        o.autoplay = true;
        GameFixture fx(o);
        const RunReport r = RaceRunner::Run(fx.world(), level, 1, 60LL * 60 * 8);
        ASSERT_EQ(r.winner, "player") << r.ToJson();
        EXPECT_EQ(r.outcome, "win") << r.ToJson();
        EXPECT_GE(r.stars, 1);
    }
}
