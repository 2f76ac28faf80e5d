#include <gtest/gtest.h>

#include "engine/store/MemorySettingsStore.hpp"
#include "game/profile/PrefInfo.hpp"

using namespace game;

namespace {
class PrefInfoTest : public ::testing::Test {
protected:
    void SetUp() override { store.Publish(); }
    engine::MemorySettingsStore store;
};
}  // namespace

TEST_F(PrefInfoTest, FreshProfileReadsItsDefaults) {
    EXPECT_EQ(PrefInfo::GetLevelStats(1), "01");
    EXPECT_EQ(PrefInfo::GetLevelStats(2), "00");
    EXPECT_EQ(PrefInfo::GetLevelStats(24), "00");
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), 1);
    EXPECT_EQ(PrefInfo::GetCoin(), 0);
    EXPECT_EQ(PrefInfo::GetName(), "You");
    EXPECT_FLOAT_EQ(PrefInfo::GetSensitivity(), 0.5f);
    EXPECT_EQ(PrefInfo::GetLevel("Health", 0), 0);
    EXPECT_EQ(PrefInfo::GetSelectedEquipment(EquipmentType::Bike), 0);
    EXPECT_TRUE(PrefInfo::IsUsingAd());
    EXPECT_FALSE(PrefInfo::IsDark());
    EXPECT_EQ(PrefInfo::GetTotalStar(), 0);
    EXPECT_EQ(PrefInfo::GetCurrentCup(), 0);
    EXPECT_EQ(PrefInfo::GetEndlessLevel(), 0);
    // Reading never writes.
    EXPECT_FALSE(store.HasKey("Stats_1"));
    EXPECT_FALSE(store.HasKey("Coin"));
}

TEST_F(PrefInfoTest, KeysAndFormatsAreExact) {
    struct Case {
        const char* what;
        void (*write)();
        const char* key;
        std::string expected;  // string value, or the int as text
        bool isString;
    };
    const Case cases[] = {
        {"item status", [] { PrefInfo::SetItemStatus(3, EquipmentType::Gloves, true); }, "Equipment_3_Gloves",
         "1", false},
        {"item status off", [] { PrefInfo::SetItemStatus(0, EquipmentType::Helmet, false); },
         "Equipment_0_Helmet", "0", false},
        {"worn piece", [] { PrefInfo::SetSelectedEquipment(EquipmentType::Armor, 12); },
         "SelectedEquipment_Armor", "12", false},
        {"stats", [] { PrefInfo::SetLevelStats(7, 2, true); }, "Stats_7", "21", true},
        {"stats locked", [] { PrefInfo::SetLevelStats(7, 0, false); }, "Stats_7", "00", true},
        {"upgrade level", [] { PrefInfo::SetLevel("Speed", 4); }, "Level_Speed", "4", false},
        {"name", [] { PrefInfo::SetName("Ana"); }, "PlayerName", "Ana", true},
        {"unlocked", [] { PrefInfo::SetTotalUnlockedLevel(6); }, "TotalUnlockedLevel", "6", false},
        {"shop lock", [] { PrefInfo::SetUnlocked(4, true, 1); }, "Lock_1_4", "1", false},
        {"dark", [] { PrefInfo::SetDark(true); }, "Dark", "1", false},
        {"cup", [] { PrefInfo::SetCurrentCup(2); }, "Cup", "2", false},
        {"ball", [] { PrefInfo::SetCurrentBall(3); }, "Ball", "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        c.write();
        ASSERT_TRUE(store.HasKey(c.key));
        if (c.isString) {
            EXPECT_EQ(store.GetString(c.key, "?"), c.expected);
        } else {
            EXPECT_EQ(std::to_string(store.GetInt(c.key, -99)), c.expected);
        }
    }
}

TEST_F(PrefInfoTest, FirstPieceOfEverySlotIsAlwaysOwned) {
    for (int t = 0; t < kEquipmentTypeCount; ++t) {
        const auto type = static_cast<EquipmentType>(t);
        store.SetInt("Equipment_0_" + ToString(type), 0);
        EXPECT_TRUE(PrefInfo::GetItemStatus(0, type));
        EXPECT_FALSE(PrefInfo::GetItemStatus(1, type));
    }
    PrefInfo::SetItemStatus(3, EquipmentType::Gloves, true);
    EXPECT_TRUE(PrefInfo::GetItemStatus(3, EquipmentType::Gloves));
    EXPECT_FALSE(PrefInfo::GetItemStatus(3, EquipmentType::Helmet));
}

TEST_F(PrefInfoTest, AdvertsAreOnOnlyForExactlyOne) {
    EXPECT_TRUE(PrefInfo::IsUsingAd());
    for (int v : {0, 2, -1}) {
        store.SetInt("AdEnabled", v);
        EXPECT_FALSE(PrefInfo::IsUsingAd()) << v;
    }
    store.SetInt("AdEnabled", 1);
    EXPECT_TRUE(PrefInfo::IsUsingAd());
}

TEST_F(PrefInfoTest, ShopLocksAndCoins) {
    EXPECT_TRUE(PrefInfo::IsInlocked(0, 1));
    EXPECT_FALSE(PrefInfo::IsInlocked(4, 1));
    PrefInfo::SetUnlocked(4, true, 1);
    EXPECT_TRUE(PrefInfo::IsInlocked(4, 1));
    EXPECT_FALSE(PrefInfo::IsInlocked(4, 0));
    PrefInfo::SetCoin(150);
    PrefInfo::AddCoin(-50);
    EXPECT_EQ(PrefInfo::GetCoin(), 100);
}

TEST_F(PrefInfoTest, StarDigitOfARecord) {
    EXPECT_EQ(PrefInfo::StarsOf("31"), 3);
    EXPECT_EQ(PrefInfo::StarsOf("01"), 0);
    EXPECT_TRUE(PrefInfo::IsUnlockedRecord("21"));
    EXPECT_FALSE(PrefInfo::IsUnlockedRecord("20"));
    EXPECT_FALSE(PrefInfo::IsUnlockedRecord("2"));
}
