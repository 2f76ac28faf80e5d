// Each game event that writes several keys lands in the profile whole or not at all:
// the game is killed at every file operation of a win, a purchase and a reward in turn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/store/TempDir.hpp"
#include "game/profile/BoosterManager.hpp"
#include "game/profile/BoosterType.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "support/KillAtEveryWrite.hpp"

using namespace game;
using engine::SettingsStore;

namespace {

// One event with its starting profile and the only two states a kill may leave behind. A profile
// that satisfies neither isBefore nor isAfter holds half an event.
struct EventCase {
    const char* label;
    std::function<void(SettingsStore&)> setUp;
    std::function<void(SettingsStore&)> event;  // runs with the store published
    std::function<bool(const SettingsStore&)> isBefore;
    std::function<bool(const SettingsStore&)> isAfter;
};

// Builds the managers a purchase or a reward goes through, as the scene does.
void WithCoinManager(SettingsStore& store, const std::function<void(CoinManager&)>& body) {
    // Published before the managers exist, because they read their starting values from the
    // published store in the frame below.
    store.Publish();
    engine::Scene scene;
    CoinManager* coins = nullptr;
    {
        auto scope = scene.Build();
        engine::GameObject* managers = scene.CreateObject("Managers");
        coins = managers->AddComponent<CoinManager>();
        managers->AddComponent<BoosterManager>();
    }
    scene.Frame(0.0f);
    body(*coins);
    store.Unpublish();
}

}  // namespace

TEST(ProfileEvents, KillingTheGameAtAnyWriteOfAnEventKeepsAllOfItOrNone) {
    const EventCase cases[] = {
        {"a level won for the first time",
         [](SettingsStore& s) {
             // Level 4 starts locked but with two stars, "20", so the win has to set its unlocked
             // digit and keep the stars.
             s.SetInt("TotalUnlockedLevel", 3);
             s.SetString("Stats_3", "01");
             s.SetString("Stats_4", "20");
         },
         [](SettingsStore& s) {
             s.Publish();
             // Changes three keys at once: the count goes from 3 to 4, "Stats_3" from "01" to "21"
             // and "Stats_4" from "20" to "21".
             PrefInfo::SaveLevelWon(3, 2);
             s.Unpublish();
         },
         [](const SettingsStore& s) {
             // All three keys are joined with &&, so a mix of old and new values matches neither
             // state.
             return s.GetInt("TotalUnlockedLevel") == 3 && s.GetString("Stats_3") == "01" &&
                    s.GetString("Stats_4") == "20";
         },
         [](const SettingsStore& s) {
             return s.GetInt("TotalUnlockedLevel") == 4 && s.GetString("Stats_3") == "21" &&
                    s.GetString("Stats_4") == "21";
         }},
        {"a booster bought",
         [](SettingsStore& s) {
             s.SetInt("Coin", 500);
             // The stock keys are stored up front, so start-up finds them present and the purchase
             // is what changes them: 500 coins become 300 and stock 4 becomes 5.
             s.SetInt("Booster0", 0);
             s.SetInt("Booster1", 0);
             s.SetInt("Booster2", 4);
         },
         [](SettingsStore& s) {
             WithCoinManager(s, [](CoinManager& coins) {
                 coins.Buy(200, [] { BoosterManager::instance->OnBuyBooster(BoosterType::Weapon); });
             });
         },
         [](const SettingsStore& s) { return s.GetInt("Coin") == 500 && s.GetInt("Booster2") == 4; },
         [](const SettingsStore& s) { return s.GetInt("Coin") == 300 && s.GetInt("Booster2") == 5; }},
        {"a chapter chest opened",
         [](SettingsStore& s) {
             s.SetInt("Coin", 40);
             s.SetInt("Booster0", 0);
         },
         [](SettingsStore& s) {
             WithCoinManager(s, [&s](CoinManager& coins) {
                 // The 150 coins and the key that records the reward belong together: 40 becomes
                 // 190 only if the key is there too.
                 coins.Earn(150, [&s] { s.SetInt("GetBonusGiftLevel4", 1); });
             });
         },
         [](const SettingsStore& s) { return s.GetInt("Coin") == 40 && !s.HasKey("GetBonusGiftLevel4"); },
         [](const SettingsStore& s) {
             return s.GetInt("Coin") == 190 && s.GetInt("GetBonusGiftLevel4") == 1;
         }},
    };
    for (const EventCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        // Made anew for each case, so no profile file carries over from the case before.
        engine::test::TempDir dir;
        const testing_support::KillEveryWriteResult outcome = testing_support::KillAtEveryWrite(
            dir.File("profile.db"), entry.setUp, entry.event, entry.isBefore, entry.isAfter);
        // These guard against an empty pass. With no kill points, or with only one of the two
        // states ever seen, the run would not have shown the event switching from nothing to
        // whole.
        EXPECT_GE(outcome.killPoints, 2);
        EXPECT_GT(outcome.sawBefore, 0);
        EXPECT_GT(outcome.sawAfter, 0);
    }
}
