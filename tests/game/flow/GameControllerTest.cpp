/*
 * Plays the level flow through GameFixture, which steps frames and gives access to the settings
 * store and the recorded events, and checks what a run leaves behind: the selected map, stored
 * stars and unlocks, sounds, prompts, ad requests and the time scale. Game objects are reached
 * through static Instance pointers, so they are read after a fixture has been built. Preparation,
 * returns to the menu and time effects advance as frames are stepped, so a test makes a call,
 * steps, then looks. The TEST_F tests use the class's fixture; the plain TEST ones build a local
 * one, per case or with their own options.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/audio/SoundBankReader.hpp"
#include "engine/content/JsonLoad.hpp"
#include "engine/store/MemorySettingsStore.hpp"
#include "game/app/MasterControl.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/FinishEndlessPanel.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/RatePanel.hpp"
#include "game/ui/WarmUpPanel.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

// GoogleTest creates a new object of this class for each TEST_F, so fx is built and torn down once
// per test.
class GameControllerTest : public ::testing::Test {
protected:
    GameController& gc() { return *GameController::Instance; }
    // Starts a numbered level the way the menus do and waits until it is prepared.
    void Start(int level) {
        gc().SetUp(level, false, false);
        // SetUp returns before the level is ready. The wait checks the map and the number
        // together, because a non-null map alone could be one left from an earlier level. A failed
        // ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE(fx.StepUntil(
            [&] { return gc().levelManager->selectedLevelMap != nullptr && gc().currentLevel == level; }));
        fx.Step(2);
    }
    GameFixture fx;
};

// FinishLevel takes three star flags, and the number that are set becomes the first digit of the
// stored level stats: one flag gives "1x", three give "3x".
constexpr std::array<bool, 3> kOneStar{true, false, false};
constexpr std::array<bool, 3> kThreeStars{true, true, true};

}  // namespace

TEST_F(GameControllerTest, StartingALevelPreparesItAfterTheWarmUp) {
    fx.Step(2);  // launch: the home screen
    ASSERT_TRUE(Controller::Instance->isHome);
    // PlayChallenge counts from 0 while currentLevel counts from 1, so index 0 starts level 1.
    Controller::Instance->PlayChallenge(0);
    fx.Step(1);
    EXPECT_EQ(gc().levelManager->selectedLevelMap, nullptr);  // a second of preparation first
    // Frames last 1/60 s here, so 90 of them allow 1.5 s for the one second of preparation.
    EXPECT_TRUE(fx.StepUntil([&] { return gc().levelManager->selectedLevelMap != nullptr; }, 90));
    EXPECT_EQ(gc().currentLevel, 1);
    EXPECT_TRUE(fx.HasEvent("Level_001"));
    EXPECT_EQ(gc().playCount, 1);
    EXPECT_TRUE(GameUI::Instance->gameObject()->activeSelf());
    EXPECT_GT(SoundManager::Instance->CountOf(SFX::raceStart), 0);
}

// With speakers the menus' few effects are made at start-up; setting up a race has the
// bank make the others while the warm-up shows.
TEST_F(GameControllerTest, SettingUpARaceHasTheRaceSoundsMade) {
    fx.Step(2);
    auto def = engine::ParseJson<engine::SoundBankDef>(R"({
      "sounds": {"clickSFX": {"voices": [{"freq": 880, "env": [0.001, 0.05, 0, 0.01]}]},
                 "countDown": {"voices": [{"freq": 440, "env": [0.001, 0.2, 0, 0.01]}]}}
    })",
                                                       "sounds.json", engine::SoundBankReader::Read);
    ASSERT_TRUE(def.ok()) << def.error().ToString();
    constexpr std::array<std::string_view, 1> startup = {"clickSFX"};
    // Just clickSFX is listed for start-up, so countDown is left waiting and the count below is
    // exactly 1. Without that check the test could pass with a bank that had nothing left to make.
    engine::SoundBank bank = engine::SoundBank::Build(def.value(), engine::AudioDevice::kSampleRate, {},
                                                      engine::SoundBank::Music::InBackground, startup);
    ASSERT_EQ(bank.waitingEffectCount(), 1u);
    engine::SoundBank* const shipped = SoundManager::Instance->bank;
    // The small bank stands in for the shipped one during SetUp alone. It is a local variable, so
    // the pointer must be put back before the test ends or it would dangle.
    SoundManager::Instance->bank = &bank;
    gc().SetUp(2, false, false);
    SoundManager::Instance->bank = shipped;  // before any frame looks at it
    EXPECT_FALSE(bank.isComplete()) << "the race's sounds are on their way";
    // Blocks until the background work is through, which makes the residency check below
    // independent of thread timing.
    bank.WaitForMusic();
    EXPECT_TRUE(bank.Get("countDown")->isResident());
}

TEST_F(GameControllerTest, LeavingTheWarmUpForTheMenuPreparesNothing) {
    fx.Step(2);
    WarmUpPanel::Instance->gameObject()->SetActive(true);
    gc().SetUp(3, false, false);
    // 30 frames are half a second, so the player leaves while the one-second preparation is still
    // running.
    fx.Step(30);
    WarmUpPanel::Instance->isPlaying = false;  // the player chose the level menu
    WarmUpPanel::Instance->gameObject()->SetActive(false);
    // Three seconds is well past the moment the level would have been prepared, so a missing map
    // means the start was dropped and not merely late.
    fx.StepSeconds(3.0);
    EXPECT_EQ(gc().levelManager->selectedLevelMap, nullptr);
    EXPECT_FALSE(fx.HasEvent("Level_003"));
}

TEST_F(GameControllerTest, FinishLevelAndGameOverAreExclusive) {
    Start(1);
    // The first outcome sets isLevelDone and the second call is ignored. Both orders are tried:
    // win then loss here, loss then win after the retry.
    gc().FinishLevel(kOneStar);
    gc().GameOver();
    EXPECT_EQ(GameUI::Instance->result, GameUI::Result::Won);
    EXPECT_EQ(SoundManager::Instance->CountOf(SFX::lose1) + SoundManager::Instance->CountOf(SFX::lose2), 0);

    gc().Retry();
    // Retry also takes frames to complete. Both conditions are needed: the done flag must be
    // cleared, or the next outcome would be ignored, and the map must be active again.
    ASSERT_TRUE(fx.StepUntil([&] {
        return !gc().isLevelDone && gc().levelManager->selectedLevelMap->gameObject()->activeSelf();
    }));
    fx.Step(2);
    gc().GameOver();
    gc().FinishLevel(kThreeStars);
    EXPECT_EQ(GameUI::Instance->result, GameUI::Result::Lost);
    EXPECT_EQ(PrefInfo::GetLevelStats(1), "11");  // the later win did not count
}

TEST_F(GameControllerTest, WinsStoreTheBestStarsAndUnlockTheNextLevel) {
    Start(1);
    gc().FinishLevel(kOneStar);
    // Stats are two digits, the best stars followed by the unlocked flag: "11" is one star and
    // unlocked, "01" is unlocked but not yet won.
    EXPECT_EQ(PrefInfo::GetLevelStats(1), "11");
    EXPECT_EQ(PrefInfo::GetLevelStats(2), "01");
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), 2);
    EXPECT_TRUE(fx.HasEvent("Level_Finished_001"));

    // A replay with more stars raises them without unlocking anything more.
    gc().isLevelDone = false;
    gc().FinishLevel(kThreeStars);
    EXPECT_EQ(PrefInfo::GetLevelStats(1), "31");
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), 2);

    // And one with fewer never lowers them.
    gc().isLevelDone = false;
    gc().FinishLevel(kOneStar);
    EXPECT_EQ(PrefInfo::GetLevelStats(1), "31");
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), 2);
}

TEST_F(GameControllerTest, UnlockingTheNextLevelKeepsItsStars) {
    // Level 4 already has two stars and is unlocked. Winning level 3 writes the unlock for level 4
    // again, which must not reset "21" to "01".
    fx.store().SetString("Stats_4", "21");
    fx.store().SetInt("TotalUnlockedLevel", 4);
    Start(3);
    gc().FinishLevel(kOneStar);
    EXPECT_EQ(PrefInfo::GetLevelStats(4), "21");
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), 5);  // level 3 had no stars yet: a first completion
}

namespace {
// Counts the profile's commits, and fails the chosen one as a crash or a full disk would.
class CommitCountingStore : public engine::MemorySettingsStore {
public:
    // Counts attempts, refused ones included, since it is raised before the comparison.
    int commits = 0;
    // The number of the commit to refuse, counted from 1. With 0 nothing is refused, because
    // commits is at least 1 when compared.
    int failAt = 0;

protected:
    bool ApplyChanges(std::span<const Change> changes, bool isErasingAll) override {
        if (++commits == failAt) return false;
        return MemorySettingsStore::ApplyChanges(changes, isErasingAll);
    }
};
}  // namespace

TEST_F(GameControllerTest, AWinIsSavedWholeOrNotAtAll) {
    Start(3);
    // A win changes three values: the unlocked total, the stars of level 3 and the flag of level
    // 4. Saved separately, a refusal at commit 2 or 3 would leave a mixture; trying each position
    // shows that they travel in one commit.
    for (int failAt = 0; failAt <= 3; ++failAt) {
        SCOPED_TRACE("the profile refuses commit " + std::to_string(failAt));
        CommitCountingStore profile;
        profile.SetInt("TotalUnlockedLevel", 3);
        profile.SetString("Stats_4", "20");
        // The two values written above may have been counted too, so the count restarts here and
        // failAt refers to the commits of the win alone.
        profile.commits = 0;
        profile.failAt = failAt;
        // From here until Unpublish the game writes to this profile instead of the fixture's
        // store. It has to be withdrawn before the end of the iteration destroys it.
        profile.Publish();
        gc().isLevelDone = false;
        gc().FinishLevel(kThreeStars);
        profile.Unpublish();

        // The old state is exactly what was prepared above, with no entry for level 3. In the new
        // one level 4 goes from "20" to "21": its stars stay and only the flag changes.
        const bool isOld = profile.GetInt("TotalUnlockedLevel") == 3 && !profile.HasKey("Stats_3") &&
                           profile.GetString("Stats_4") == "20";
        const bool isNew = profile.GetInt("TotalUnlockedLevel") == 4 &&
                           profile.GetString("Stats_3") == "31" && profile.GetString("Stats_4") == "21";
        EXPECT_TRUE(isOld || isNew) << "unlocked " << profile.GetInt("TotalUnlockedLevel") << ", Stats_3 "
                                    << profile.GetString("Stats_3") << ", Stats_4 "
                                    << profile.GetString("Stats_4");
        // Refusing commit 1 keeps the old state. With 2 or 3 the win still goes through, as there
        // is no second commit to refuse.
        EXPECT_EQ(isNew, failAt != 1);
        EXPECT_EQ(profile.commits, 1);  // one event, one commit
        // A refused save does not change the outcome shown to the player.
        EXPECT_EQ(GameUI::Instance->result, GameUI::Result::Won);
    }
}

TEST(GameControllerFlow, TheRatePromptComesAfterLevelFourOnly) {
    struct Case {
        int rate;
        bool promptOpen;
    };
    // Rate 0 means the prompt is still due after level 4; with 1 it is not shown and level 5
    // starts directly.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.rate);
        GameFixture local;
        GameController& g = *GameController::Instance;
        local.store().SetInt("Rate", c.rate);
        g.SetUp(4, false, false);
        ASSERT_TRUE(local.StepUntil([&] { return g.currentLevel == 4; }));
        g.FinishLevel(kOneStar);
        // A prompt the player has not answered yet holds level 5 back.
        RatePanel::Instance->gameObject()->SetActive(c.promptOpen);
        g.NextLevel();
        EXPECT_EQ(RatePanel::Instance->openCount, c.rate == 0 ? 1 : 0);
        // Three seconds are enough for level 5 to start when nothing holds it, so a level still at
        // 4 shows that the open prompt blocks it.
        local.StepSeconds(3.0);
        EXPECT_EQ(g.currentLevel, c.rate == 0 ? 4 : 5);
        if (c.rate == 0) {
            RatePanel::Instance->gameObject()->SetActive(false);
            ASSERT_TRUE(local.StepUntil([&] { return g.currentLevel == 5; }, 200));
        }
    }
}

TEST_F(GameControllerTest, NextAfterTheLastLevelGoesHome) {
    // Read from the catalogue, so the test holds when levels are added.
    const int last = gc().levelManager->GetTotalLevel(0);
    Start(last);
    gc().FinishLevel(kOneStar);
    EXPECT_EQ(PrefInfo::GetLevelStats(last + 1), "01");  // written even past the catalogue
    gc().NextLevel();
    EXPECT_EQ(FinishEndlessPanel::Instance->message, "More levels are coming every week\nStay tuned");
    EXPECT_TRUE(fx.StepUntil([] { return Controller::Instance->isHome; }, 30));
    EXPECT_FALSE(gc().levelManager->selectedLevelMap->gameObject()->activeSelf());
    EXPECT_FALSE(PlayerController::Instance->gameObject()->activeSelf());
}

TEST(GameControllerFlow, RetryAsksForAnInterstitialFromTheConfiguredLevel) {
    struct Case {
        int level;
        int adShowLevel;  // 0: not set, the default of 1 applies
        int requests;
    };
    // An ad is requested when the level has reached the configured one: level 2 with a setting of
    // 3 gives none, level 3 gives one. Level 0 stays below the default of 1.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 3, 0}, {3, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameFixture local;
        if (c.adShowLevel != 0) local.store().SetInt("Ad_Show_Level", c.adShowLevel);
        GameController::Instance->currentLevel = c.level;
        const int before = MasterControl::Instance->interstitialRequests;
        GameController::Instance->Retry();
        EXPECT_EQ(MasterControl::Instance->interstitialRequests - before, c.requests);
    }
}

TEST_F(GameControllerTest, BulletTimeSlowsDownThenReturnsInRealTime) {
    fx.Step(2);
    engine::Time& t = fx.scene().time;
    gc().BulletTime(nullptr, false);
    EXPECT_TRUE(gc().isBulletTime);
    gc().BulletTime(nullptr, false);  // a second request while one runs is ignored
    EXPECT_EQ(fx.scene().sequences().CountOwned(&gc()), 1);
    // The first slice is taken at once, the next one a frame later.
    fx.Step(1);
    // Two slices of 1/60 s at a slope of 1.3 per second give 1 - 2 * 1.3 / 60, about 0.957.
    EXPECT_NEAR(t.timeScale, 1.0f - 2.0f * 1.3f / 60.0f, 0.002f);
    // The physics step shrinks with the time scale, down to 0.02 * 0.3 = 0.006 while held.
    EXPECT_NEAR(t.fixedDeltaTime, 0.02f * t.timeScale, 1e-5f);
    fx.StepSeconds(0.7);  // past the slide: held at 0.3
    EXPECT_FLOAT_EQ(t.timeScale, 0.3f);
    EXPECT_NEAR(t.fixedDeltaTime, 0.006f, 1e-6f);
    fx.StepSeconds(1.0);
    EXPECT_TRUE(fx.StepUntil([&] { return !gc().isBulletTime; }, 30));
    EXPECT_FLOAT_EQ(t.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(t.fixedDeltaTime, 0.02f);
    // The whole curve runs on real time: it took about 0.6 + 1 + 0.13 seconds.
    gc().BulletTime(nullptr, false);
    EXPECT_TRUE(gc().isBulletTime);
}

TEST_F(GameControllerTest, BulletTimeRunsEvenWhileTheGameIsPaused) {
    fx.Step(2);
    gc().BulletTime(nullptr, false);
    gc().Pause(true);
    // A pause sets the time scale to 0, so an effect counted in game time would never end. On real
    // time it lasts about 1.73 s, within the 2.5 s that 150 frames allow.
    EXPECT_TRUE(fx.StepUntil([&] { return !gc().isBulletTime; }, 150));
}

TEST_F(GameControllerTest, PauseAndResume) {
    fx.Step(2);
    gc().Pause(true);
    EXPECT_FLOAT_EQ(fx.scene().time.timeScale, 0.0f);
    gc().Resume(true);
    EXPECT_FLOAT_EQ(fx.scene().time.timeScale, 1.0f);
    gc().Pause(false);  // a slow-down that comes back by itself
    EXPECT_FALSE(gc().isBulletTime);
    fx.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(fx.scene().time.timeScale, 1.0f);
}

TEST_F(GameControllerTest, HeadShotSoundPlaysOncePerThreeSeconds) {
    fx.Step(1);
    SoundManager& sound = *SoundManager::Instance;
    gc().PlayHeadShotSFX();
    fx.StepSeconds(1.0);
    gc().PlayHeadShotSFX();
    EXPECT_EQ(sound.CountOf(SFX::headShot), 1);
    // The third call comes 3.2 s after the first but 2.2 s after the ignored one, so an ignored
    // call must not restart the three seconds.
    fx.StepSeconds(2.2);
    gc().PlayHeadShotSFX();
    EXPECT_EQ(sound.CountOf(SFX::headShot), 2);
}

TEST(LevelCatalogue, RoundCapsFromTheProfileApplyAtStart) {
    GameFixture::Options o;
    // Pairs of level and round cap, separated by commas. The profile is filled before the game is
    // built because the caps are read at start-up.
    o.prepareProfile = [](engine::SettingsStore& s) { s.SetString("LevelConfig", "2-1,5-3,6-0,7-99"); };
    GameFixture fx(o);
    LevelManager& lm = *GameController::Instance->levelManager;
    const auto& maps = lm.maps[0];
    // The rounds are the child objects of a level's map. Levels count from 1 and the list from 0,
    // hence the subtraction.
    const auto children = [&](int level) {
        return maps[static_cast<size_t>(level - 1)]->transform()->childCount();
    };
    EXPECT_EQ(maps[1]->GetTotalRound(), 1);
    // A cap lowers the count but cannot raise it: level 5 gives 3, or fewer if it has fewer
    // rounds, and the 99 for level 7 changes nothing.
    EXPECT_EQ(maps[4]->GetTotalRound(), std::min(3, children(5)));
    EXPECT_EQ(maps[5]->GetTotalRound(), children(6));  // a cap of 0 is no cap
    EXPECT_EQ(maps[6]->GetTotalRound(), children(7));
    EXPECT_EQ(maps[0]->GetTotalRound(), children(1));
    EXPECT_EQ(lm.GetTotalLevel(0), static_cast<int>(GameFixture::Content()->levels.levels.size()));
    EXPECT_EQ(maps[0]->next, maps[1]);
    EXPECT_EQ(maps.back()->next, nullptr);
}

TEST(LevelCatalogue, TheTutorialIsSelectedApartAndKeepsTheCurrentLevel) {
    GameFixture fx;
    LevelManager& lm = *GameController::Instance->levelManager;
    lm.SetUp(3, 0);
    EXPECT_EQ(lm.currentLevel, 3);
    // Level 0 stands for the tutorial, which has its own map outside the numbered list;
    // currentLevel stays at 3.
    lm.SetUp(0, 0);
    EXPECT_EQ(lm.selectedLevelMap, lm.tutLevelMap);
    EXPECT_EQ(lm.selectedLevelMap->level, 0);
    EXPECT_EQ(lm.currentLevel, 3);
}
