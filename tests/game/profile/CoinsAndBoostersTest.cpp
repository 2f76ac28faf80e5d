/*
 * Checks the coin balance, its on-screen counters and the booster stock against an in-memory
 * settings store. The fixture publishes the store first; MakeManager then builds a small scene and
 * runs one frame, in which the manager picks up the stored balance. A starting "Coin" value must
 * therefore be written before MakeManager is called. After each change the tests compare the
 * manager's balance, the stored key and the counters' text, which have to agree. The final test
 * uses a store that can refuse writes, to show that a balance and what it pays for change
 * together.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/store/MemorySettingsStore.hpp"
#include "game/profile/BoosterManager.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/profile/CoinPanel.hpp"
#include "game/profile/PrefInfo.hpp"

using namespace game;

namespace {
class CoinsTest : public ::testing::Test {
protected:
    void SetUp() override { store.Publish(); }

    // A coin manager with three counters, built like the scene does.
    CoinManager* MakeManager() {
        CoinManager* manager = nullptr;
        {
            auto scope = scene.Build();
            engine::GameObject* root = scene.CreateObject("Coins");
            manager = root->AddComponent<CoinManager>();
            // The counters are linked inside the build scope, which the inner braces close before
            // the first frame, so the manager knows all three when that frame runs.
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* counter = scene.CreateObject("Counter" + std::to_string(i), root);
                auto* panel = counter->AddComponent<CoinPanel>();
                panel->coinTransform = &scene.CreateObject("Icon", counter)->transform();
                manager->coinPanels.push_back(panel);
            }
        }
        scene.Frame(0.0f);  // the counters fill in before the first frame is done
        return manager;
    }

    // Declared before the scene and so destroyed after it: components being torn down still have a
    // live store behind them.
    engine::MemorySettingsStore store;
    engine::Scene scene;
};
}  // namespace

TEST_F(CoinsTest, FreshInstallStartsAtZeroNotTheInitialThousand) {
    CoinManager* m = MakeManager();
    EXPECT_EQ(m->GetCoin(), 0);
    EXPECT_EQ(m->coinPanels[0]->coinText, "0");
    EXPECT_EQ(CoinManager::Instance, m);
}

TEST_F(CoinsTest, BalanceIsWrittenThroughAtEveryChange) {
    store.SetInt("Coin", 200);
    CoinManager* m = MakeManager();
    EXPECT_EQ(m->GetCoin(), 200);
    m->AddCoin(-200);
    EXPECT_EQ(m->GetCoin(), 0);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("Coin", -1), 0);
    m->AddCoin(75);
    EXPECT_EQ(store.GetInt("Coin", -1), 75);
    // UpdateCoin replaces the balance instead of adding to it: 75 becomes 1234, not 1309. Counters
    // 1 and 2 are hidden here and still get the new text.
    m->UpdateCoin(1234);
    EXPECT_EQ(PrefInfo::GetCoin(), 1234);
    for (CoinPanel* p : m->coinPanels) EXPECT_EQ(p->coinText, "1234");
}

TEST_F(CoinsTest, ShowAndHideCounters) {
    CoinManager* m = MakeManager();
    // One digit per counter in list order, so "001" means that only counter 2 is shown.
    auto active = [&] {
        std::string s;
        for (CoinPanel* p : m->coinPanels) s += p->gameObject()->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(active(), "100");  // counter 0 is shown at start
    m->Show(2);
    EXPECT_EQ(active(), "001");
    // Show(2) also hid counter 0, but Hide(1) leaves the others alone. An index of -1 addresses
    // all counters in both calls.
    m->Show(-1);
    EXPECT_EQ(active(), "111");
    m->Hide(1);
    EXPECT_EQ(active(), "101");
    m->Hide(-1);
    EXPECT_EQ(active(), "000");
}

TEST_F(CoinsTest, CounterIconPulsesThenSettles) {
    CoinManager* m = MakeManager();
    engine::Transform* icon = m->coinPanels[0]->coinTransform;
    m->AddCoin(10);
    scene.Frame(0.016f);
    EXPECT_GT(icon->localScale().x, 1.0f);
    scene.Step(10);
    EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f);
    // A hidden counter does not pulse.
    m->Hide(-1);
    m->AddCoin(10);
    EXPECT_FLOAT_EQ(m->coinPanels[1]->coinTransform->localScale().x, 1.0f);
}

TEST_F(CoinsTest, BoosterStockKeysAreMadeOnceAtFirstStart) {
    auto* boosters = scene.CreateObject("Boosters")->AddComponent<BoosterManager>();
    EXPECT_FALSE(store.HasKey("Booster0"));
    scene.Frame(0.016f);
    for (const char* k : {"Booster0", "Booster1", "Booster2"}) {
        EXPECT_TRUE(store.HasKey(k));
        EXPECT_EQ(store.GetInt(k, -1), 0);
    }
    store.SetInt("Booster2", 4);
    // The stock of 4 went straight into the store after start-up, so a result of 5 shows that
    // buying counts from the stored value.
    boosters->OnBuyBooster(BoosterType::Weapon);
    EXPECT_EQ(store.GetInt("Booster2", -1), 5);
    boosters->Add(0, 3);
    EXPECT_EQ(boosters->Get(0), 3);
    // A later start keeps the stock.
    BoosterManager::EnsureStockKeys();
    EXPECT_EQ(boosters->Get(2), 5);
}

namespace {
// A profile whose writes can be made to fail, as a full disk would.
class FlakyStore : public engine::MemorySettingsStore {
public:
    bool isFailing = false;

protected:
    bool ApplyChanges(std::span<const Change> changes, bool isErasingAll) override {
        // While failing, the base class is not called at all, so no change reaches memory and the
        // caller is told false.
        return !isFailing && MemorySettingsStore::ApplyChanges(changes, isErasingAll);
    }
};
}  // namespace

TEST(CoinPurchases, BuyingAndEarningChangeTheBalanceOnlyTogetherWithWhatTheyPayFor) {
    FlakyStore store;
    store.Publish();
    store.SetInt("Coin", 250);
    engine::Scene scene;
    CoinManager* coins = nullptr;
    BoosterManager* boosters = nullptr;
    {
        auto scope = scene.Build();
        engine::GameObject* managers = scene.CreateObject("Managers");
        coins = managers->AddComponent<CoinManager>();
        boosters = managers->AddComponent<BoosterManager>();
    }
    scene.Frame(0.0f);
    // The purchase is passed as a callback so that Buy can put the stock change and the price into
    // one write.
    const auto buyShield = [&] { boosters->OnBuyBooster(BoosterType::Shield); };

    EXPECT_TRUE(coins->Buy(200, buyShield));
    EXPECT_EQ(coins->GetCoin(), 50);
    EXPECT_EQ(store.GetInt("Coin"), 50);
    EXPECT_EQ(boosters->Get(1), 1);

    // Short of coins: nothing is bought, nothing is written.
    EXPECT_FALSE(coins->Buy(200, buyShield));
    EXPECT_EQ(coins->GetCoin(), 50);
    EXPECT_EQ(boosters->Get(1), 1);

    // The profile refuses the write: neither the coins nor the item move.
    store.SetInt("Coin", 500);
    // Brings the manager's own balance to 500 as well, while writes still succeed.
    coins->UpdateCoin(500);
    store.isFailing = true;
    EXPECT_FALSE(coins->Buy(200, buyShield));
    EXPECT_FALSE(coins->Earn(150, [&] { store.SetInt("GetBonusGiftLevel4", 1); }));
    EXPECT_EQ(coins->GetCoin(), 500);
    store.isFailing = false;
    EXPECT_EQ(store.GetInt("Coin"), 500);
    EXPECT_EQ(boosters->Get(1), 1);
    // The callback set this key itself, so its absence shows that the refused write took the
    // callback's change with it.
    EXPECT_FALSE(store.HasKey("GetBonusGiftLevel4"));

    EXPECT_TRUE(coins->Earn(150, [&] { store.SetInt("GetBonusGiftLevel4", 1); }));
    EXPECT_EQ(coins->GetCoin(), 650);
    EXPECT_EQ(store.GetInt("GetBonusGiftLevel4"), 1);
}
