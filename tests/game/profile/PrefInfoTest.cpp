/*
 * Pins down how the player's profile lies in the settings store: the key and format of each value,
 * its default and the range a read may return. Tests work in one of two directions, writing
 * through PrefInfo and reading the raw key, or storing a raw value and reading it through
 * PrefInfo. The keys and formats are a contract with profiles already saved, since a renamed key
 * would leave its old value unread. Out-of-range values are limited when read, and
 * CheckStoredValues names the keys that hold them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/store/MemorySettingsStore.hpp"
#include "game/profile/PrefInfo.hpp"

using namespace game;

namespace {
class PrefInfoTest : public ::testing::Test {
protected:
    // PrefInfo's calls take no store argument, so one has to be published before any of them runs.
    void SetUp() override { store.Publish(); }
    engine::MemorySettingsStore store;
};
}  // namespace

TEST_F(PrefInfoTest, FreshProfileReadsItsDefaults) {
    // A level record is two digits, stars then the unlocked flag. With nothing stored, level 1 is
    // open without stars ("01") and later levels are locked ("00").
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
        // A plain function pointer is enough because these lambdas capture nothing; they reach the
        // store through PrefInfo.
        void (*write)();
        const char* key;
        std::string expected;  // string value, or the int as text
        bool isString;
    };
    // Flags are stored as the ints 1 and 0. SetLevelStats(7, 2, true) packs its values into the
    // text "21", and SetUnlocked(4, true, 1) puts its last argument first in the key, giving
    // "Lock_1_4".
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
        // Two cases write "Stats_7", so a key left by the first could hide a second write that
        // never happened.
        store.DeleteAll();
        c.write();
        ASSERT_TRUE(store.HasKey(c.key));
        if (c.isString) {
            EXPECT_EQ(store.GetString(c.key, "?"), c.expected);
        } else {
            // Neither -99 here nor "?" above is an expected value, so a fallback cannot pass for a
            // stored one.
            EXPECT_EQ(std::to_string(store.GetInt(c.key, -99)), c.expected);
        }
    }
}

TEST_F(PrefInfoTest, FirstPieceOfEverySlotIsAlwaysOwned) {
    for (int t = 0; t < kEquipmentTypeCount; ++t) {
        const auto type = static_cast<EquipmentType>(t);
        // An explicit 0 is a harder test than a missing key: piece 0 must read as owned even when
        // the store says it is not.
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
    // The value is compared with 1, not tested for being non-zero, so 2 and -1 also read as off.
    // Only a missing key falls back to on.
    for (int v : {0, 2, -1}) {
        store.SetInt("AdEnabled", v);
        EXPECT_FALSE(PrefInfo::IsUsingAd()) << v;
    }
    store.SetInt("AdEnabled", 1);
    EXPECT_TRUE(PrefInfo::IsUsingAd());
}

TEST_F(PrefInfoTest, ShopLocksAndCoins) {
    // Item 0 is open with no key stored, while item 4 needs one. The last argument selects a
    // separate set of locks, so opening 4 in set 1 leaves it closed in set 0.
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
    // A record of one character has no unlocked digit and counts as locked.
    EXPECT_FALSE(PrefInfo::IsUnlockedRecord("2"));
}

TEST_F(PrefInfoTest, StoredValuesOutOfRangeReadAsTheNearestBoundAndAreReported) {
    struct Case {
        const char* what;
        // These lambdas capture the fixture, which a function pointer could not hold. Inside them
        // "store" is the fixture's store, not this field.
        std::function<void()> store;
        std::function<int()> read;
        int expected;
        const char* reportedKey;  // nullptr: nothing to report
    };
    // The lower bound is 0 except for the unlocked count, which never reads below 1. In "41" the
    // star digit 4 is cut to 3. The booster row reads a constant 0, so it exercises only the
    // report.
    const Case cases[] = {
        {"negative coins", [this] { store.SetInt("Coin", -50); }, [] { return PrefInfo::GetCoin(); }, 0,
         "Coin"},
        {"coins past the bound", [this] { store.SetInt("Coin", 2147483647); },
         [] { return PrefInfo::GetCoin(); }, PrefInfo::kMaxCoin, "Coin"},
        {"huge unlocked count", [this] { store.SetInt("TotalUnlockedLevel", 2147483647); },
         [] { return PrefInfo::GetTotalUnlockedLevel(); }, PrefInfo::kMaxUnlockedLevel, "TotalUnlockedLevel"},
        {"no level unlocked", [this] { store.SetInt("TotalUnlockedLevel", -3); },
         [] { return PrefInfo::GetTotalUnlockedLevel(); }, 1, "TotalUnlockedLevel"},
        {"stars 95", [this] { store.SetString("Stats_2", "95"); },
         [] { return PrefInfo::StarsOf(PrefInfo::GetLevelStats(2)); }, 3, "Stats_2"},
        {"stars 41", [this] { store.SetString("Stats_2", "41"); },
         [] { return PrefInfo::StarsOf(PrefInfo::GetLevelStats(2)); }, 3, "Stats_2"},
        {"negative upgrade level", [this] { store.SetInt("Level_Speed", -7); },
         [] { return PrefInfo::GetLevel("Speed", 0); }, 0, "Level_Speed"},
        {"huge upgrade level", [this] { store.SetInt("Level_Health", 99999999); },
         [] { return PrefInfo::GetLevel("Health", 0); }, PrefInfo::kMaxUpgradeLevel, "Level_Health"},
        {"negative worn piece", [this] { store.SetInt("SelectedEquipment_Bike", -1); },
         [] { return PrefInfo::GetSelectedEquipment(EquipmentType::Bike); }, 0, "SelectedEquipment_Bike"},
        {"negative booster stock", [this] { store.SetInt("Booster1", -4); }, [] { return 0; }, 0, "Booster1"},
        {"values in range", [this] { store.SetInt("Coin", 120); }, [] { return PrefInfo::GetCoin(); }, 120,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        c.store();
        EXPECT_EQ(c.read(), c.expected);
        // Runs after the read on purpose: the bad value is still reported, so reading limits what
        // is returned and leaves the store as it was.
        const std::vector<std::string> problems = PrefInfo::CheckStoredValues(24);
        if (c.reportedKey == nullptr) {
            // The message is evaluated only when the check fails, and then the list has a front
            // element.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.reportedKey), std::string::npos) << problems[0];
        }
    }
}

TEST_F(PrefInfoTest, AWinOnAHugeUnlockedCountDoesNotOverflow) {
    // This is the largest int, so adding one for the newly won level without limiting it first
    // would overflow.
    store.SetInt("TotalUnlockedLevel", 2147483647);
    EXPECT_TRUE(PrefInfo::SaveLevelWon(5, 1));
    EXPECT_GT(store.GetInt("TotalUnlockedLevel"), 0);
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(), PrefInfo::kMaxUnlockedLevel);
    EXPECT_EQ(PrefInfo::GetLevelStats(5), "11");

    store.SetInt("Coin", PrefInfo::kMaxCoin - 10);
    // The plain sum would pass the int range, so the addition has to stop at kMaxCoin. The
    // matching subtraction below ends at 0, not at a negative balance.
    PrefInfo::AddCoin(2147483647);
    EXPECT_EQ(PrefInfo::GetCoin(), PrefInfo::kMaxCoin);
    PrefInfo::AddCoin(-2147483647);
    EXPECT_EQ(PrefInfo::GetCoin(), 0);
}
