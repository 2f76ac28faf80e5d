/*
 * Holds the in-memory and SQLite settings stores to one set of expectations, so that callers can
 * use either alike. Each parameterised test opens a store through its back end's factory, writes
 * and reads typed values, and usually repeats the checks after Reopen. The helpers carry int,
 * float and string in one variant, so tables can mix types. Batches are scoped objects: their
 * writes last only if the outermost one commits, and they must end before the store is reopened. A
 * separate test covers the published global instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/MemorySettingsStore.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/store/SqliteSettingsStore.hpp"
#include "engine/store/TempDir.hpp"

namespace engine {
namespace {

using Value = SettingsStore::Value;

struct BackEnd {
    const char* name;
    bool isPersistent;
    std::function<std::unique_ptr<SettingsStore>(const std::string& path)> open;
};

const BackEnd kBackEnds[] = {
    {"Memory", false, [](const std::string&) { return std::make_unique<MemorySettingsStore>(); }},
    {"Sqlite", true,
     [](const std::string& path) {
         StoreOpenResult result = SqliteSettingsStore::Open(path);
         // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
         // lambda has to return the store. Opening with a message, or without persistence, fails
         // the test here.
         EXPECT_TRUE(result.isPersistent);
         EXPECT_TRUE(result.messages.empty());
         return std::move(result.store);
     }},
};

// Runs every case against each back end; for the SQLite one, Reopen() closes the file
// and reads it back so each check also covers what reached the disk.
class SettingsStoreTest : public ::testing::TestWithParam<BackEnd> {
protected:
    void SetUp() override { store = GetParam().open(path); }

    void Reopen() {
        if (GetParam().isPersistent) {
            // Reset first, so that the old store is gone before the file is opened again; a plain
            // assignment would open the second store while the first still existed. The memory
            // store is skipped, since a new one would start empty.
            store.reset();
            store = GetParam().open(path);
        }
    }

    void Set(const std::string& key, const Value& value) {
        // Picks the setter from the type held in the variant. The last branch takes whatever is
        // neither int nor float, so a new alternative in Value would need its own branch here and
        // in the switches below.
        std::visit(
            [&](const auto& typed) {
                using T = std::decay_t<decltype(typed)>;
                if constexpr (std::is_same_v<T, int>) {
                    store->SetInt(key, typed);
                } else if constexpr (std::is_same_v<T, float>) {
                    store->SetFloat(key, typed);
                } else {
                    store->SetString(key, typed);
                }
            },
            value);
    }

    // Reads `key` with the getter for `value`'s type, passing a default unlike any
    // value used below.
    Value Get(const std::string& key, const Value& typeOf) const {
        // The case numbers follow the order of the alternatives in Value: 0 is int, 1 is float and
        // the rest is string.
        switch (typeOf.index()) {
        case 0:
            return store->GetInt(key, -424242);
        case 1:
            return store->GetFloat(key, -4242.5f);
        default:
            return store->GetString(key, "<default>");
        }
    }

    // Has to repeat the defaults passed in Get, since tests compare the two to prove that a read
    // fell back.
    static Value DefaultFor(const Value& typeOf) {
        switch (typeOf.index()) {
        case 0:
            return -424242;
        case 1:
            return -4242.5f;
        default:
            return std::string("<default>");
        }
    }

    // Floats compare by bits so that -0.0 and NaN payloads count; any NaN matches any NaN.
    static ::testing::AssertionResult Same(const Value& expected, const Value& actual) {
        // The index is compared first, so int 1 does not match float 1.0, and the std::get<float>
        // calls below run only when both sides hold a float; on another type they would throw.
        bool isSame = expected.index() == actual.index();
        if (isSame && expected.index() == 1) {
            const float a = std::get<float>(expected);
            const float b = std::get<float>(actual);
            isSame = (std::isnan(a) && std::isnan(b)) ||
                     std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        } else if (isSame) {
            isSame = expected == actual;
        }
        if (isSame) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "expected " << Show(expected) << ", got " << Show(actual);
    }

    static std::string Show(const Value& value) {
        switch (value.index()) {
        case 0:
            return "int " + std::to_string(std::get<int>(value));
        case 1:
            return "float " + std::to_string(std::get<float>(value)) +
                   (std::signbit(std::get<float>(value)) ? " (-)" : "");
        default:
            // Cut to 40 characters so that the 200000-character case does not flood the failure
            // message.
            return "string \"" + std::get<std::string>(value).substr(0, 40) + "\"";
        }
    }

    // Declaration order matters: `path` is built from `dir`, and members are destroyed in reverse,
    // so the store goes before the directory object does.
    test::TempDir dir;
    std::string path = dir.File("profile.db");
    std::unique_ptr<SettingsStore> store;
};

struct StoredCase {
    const char* label;
    std::string key;
    Value value;
};

// Keys must be unique, because one test compares the number of entries with the number of cases.
// Text holding a NUL is given an explicit length, or the string would end at the first zero byte.
// The unicode literal is split because the d that follows is a hex digit and would be read as part
// of the escape.
std::vector<StoredCase> EdgeValues() {
    return {
        {"zero int", "int.zero", 0},
        {"negative int", "int.negative", -1},
        {"smallest int", "int.min", std::numeric_limits<int>::min()},
        {"largest int", "int.max", std::numeric_limits<int>::max()},
        {"fraction", "float.fraction", 0.1f},
        {"negative zero", "float.negzero", -0.0f},
        {"largest float", "float.max", std::numeric_limits<float>::max()},
        {"smallest denormal", "float.denorm", std::numeric_limits<float>::denorm_min()},
        {"infinity", "float.inf", std::numeric_limits<float>::infinity()},
        {"negative infinity", "float.neginf", -std::numeric_limits<float>::infinity()},
        {"not a number", "float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty string", "string.empty", std::string()},
        {"unicode string", "string.unicode",
         std::string("Schr\xC3\xB6"
                     "dinger \xE2\x9A\x99 \xF0\x9F\x8F\x8D")},
        {"embedded NUL", "string.nul", std::string("a\0b", 3)},
        {"long string", "string.long", std::string(200000, 'x')},
        {"quote and SQL", "string.sql", std::string("'); DROP TABLE settings; --")},
        {"empty key", "", 5},
        {"key with spaces and unicode", "rider name \xC3\xA9", std::string("v")},
        {"key with NUL", std::string("k\0ey", 4), 9},
    };
}

TEST_P(SettingsStoreTest, RoundTripsEveryTypeAndEdgeValue) {
    const auto cases = EdgeValues();
    // Everything is written before anything is read, so the cases also have to live side by side,
    // including an empty key and a key with a NUL inside.
    for (const StoredCase& entry : cases) {
        Set(entry.key, entry.value);
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "while open" : "after reopening");
        for (const StoredCase& entry : cases) {
            SCOPED_TRACE(entry.label);
            // True is expected even where the stored value is zero or an empty string.
            EXPECT_TRUE(store->HasKey(entry.key));
            EXPECT_TRUE(Same(entry.value, Get(entry.key, entry.value)));
        }
        Reopen();
    }
}

TEST_P(SettingsStoreTest, EntriesListEveryKeyOnceInOrderWithItsValue) {
    const auto cases = EdgeValues();
    for (const StoredCase& entry : cases) {
        Set(entry.key, entry.value);
    }
    Set("int.zero", 7);  // overwritten: listed once, with the new value
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "while open" : "after reopening");
        const auto entries = store->Entries();
        ASSERT_EQ(entries.size(), cases.size());
        // Strictly less, so the loop proves both the sorted order and that no key is listed twice.
        for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].first, entries[i].first);
        for (const StoredCase& entry : cases) {
            SCOPED_TRACE(entry.label);
            const auto found = std::find_if(entries.begin(), entries.end(),
                                            [&](const auto& e) { return e.first == entry.key; });
            // ASSERT ends the test before a missing entry's end iterator is dereferenced.
            ASSERT_NE(found, entries.end());
            const Value want = entry.key == "int.zero" ? Value{7} : entry.value;
            EXPECT_TRUE(Same(want, found->second));
        }
        Reopen();
    }
}

TEST_P(SettingsStoreTest, MissingKeyGivesTheCallersDefaultAndStaysMissing) {
    // Without a second argument the fallback is 0, 0.0 or an empty string. The HasKey checks
    // further down show that asking with a default does not store it.
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetInt("coins", 7), 7);
    EXPECT_EQ(store->GetFloat("volume"), 0.0f);
    EXPECT_EQ(store->GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "Rider"), "Rider");
    Reopen();
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_FALSE(store->HasKey("name"));
}

// Three types, each read as the two others, make six mismatches. The int 12 and the string "12"
// would expose any conversion between number and text.
TEST_P(SettingsStoreTest, ReadingWithAnotherTypeGivesTheDefaultAndKeepsTheValue) {
    const Value stored[] = {12, 0.5f, std::string("12")};
    for (const Value& value : stored) {
        Set("key", value);
        for (const Value& readAs : stored) {
            if (readAs.index() == value.index()) {
                continue;
            }
            SCOPED_TRACE(Show(value) + " read as " + Show(readAs));
            EXPECT_TRUE(Same(DefaultFor(readAs), Get("key", readAs)));
        }
        EXPECT_TRUE(store->HasKey("key"));
        EXPECT_TRUE(Same(value, Get("key", value)));
    }
}

struct OverwriteCase {
    const char* label;
    Value first;
    Value second;
};

// A store that skipped writes comparing equal would fail the zero row, since 0.0 == -0.0 although
// their bits differ. Each row has its own key, made from its label, so rows cannot disturb one
// another.
TEST_P(SettingsStoreTest, OverwriteKeepsOnlyTheLatestValueAndType) {
    const OverwriteCase cases[] = {
        {"int to int", 1, 2},
        {"same int again", 3, 3},
        {"zero to negative zero", 0.0f, -0.0f},
        {"not a number to number", std::numeric_limits<float>::quiet_NaN(), 1.5f},
        {"string to empty string", std::string("abc"), std::string()},
        {"int to string", 10, std::string("ten")},
        {"string to float", std::string("half"), 0.5f},
        {"float to int", 2.5f, 2},
    };
    for (const OverwriteCase& entry : cases) {
        const std::string key = std::string("key.") + entry.label;
        Set(key, entry.first);
        Set(key, entry.second);
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "while open" : "after reopening");
        for (const OverwriteCase& entry : cases) {
            SCOPED_TRACE(entry.label);
            const std::string key = std::string("key.") + entry.label;
            EXPECT_TRUE(Same(entry.second, Get(key, entry.second)));
            // When the type changed, the getter for the old type must fall back; otherwise the
            // earlier value would still be stored beside the new one.
            if (entry.first.index() != entry.second.index()) {
                EXPECT_TRUE(Same(DefaultFor(entry.first), Get(key, entry.first)));
            }
        }
        Reopen();
    }
}

TEST_P(SettingsStoreTest, DeleteKeyRemovesOnlyThatKey) {
    store->SetInt("coins", 100);
    store->SetString("name", "Rider");
    store->DeleteKey("coins");
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    Reopen();
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetString("name"), "Rider");

    store->SetInt("coins", 5);
    Reopen();
    EXPECT_EQ(store->GetInt("coins"), 5);
}

TEST_P(SettingsStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    for (const StoredCase& entry : EdgeValues()) {
        Set(entry.key, entry.value);
    }
    store->DeleteAll();
    // Reopening right after DeleteAll catches keys that were dropped from memory but left in the
    // file.
    Reopen();
    for (const StoredCase& entry : EdgeValues()) {
        SCOPED_TRACE(entry.label);
        EXPECT_FALSE(store->HasKey(entry.key));
    }
    store->SetInt("level", 3);
    Reopen();
    EXPECT_EQ(store->GetInt("level"), 3);
}

TEST_P(SettingsStoreTest, BatchLandsWholeOnCommitAndReadsSeeItMeanwhile) {
    store->SetInt("Coin", 500);
    store->SetInt("Booster2", 4);
    {
        SettingsStore::Batch batch(*store);
        // Reads inside the batch see its pending writes: 500 - 200 gives 300, and Booster2 goes
        // from 4 to 5, is deleted, then set to 5 again. The calls must take effect in order, or
        // the delete would win over the last write.
        store->SetInt("Coin", store->GetInt("Coin") - 200);
        store->SetInt("Booster2", store->GetInt("Booster2") + 1);
        store->SetString("Stats_3", "21");
        store->DeleteKey("Booster2");
        store->SetInt("Booster2", 5);
        EXPECT_EQ(store->GetInt("Coin"), 300);
        EXPECT_EQ(store->GetString("Stats_3"), "21");
        EXPECT_TRUE(batch.Commit());
        // Committing a batch a second time still reports success.
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_TRUE(store->LastWriteSucceeded());
    Reopen();
    EXPECT_EQ(store->GetInt("Coin"), 300);
    EXPECT_EQ(store->GetInt("Booster2"), 5);
    EXPECT_EQ(store->GetString("Stats_3"), "21");
}

TEST_P(SettingsStoreTest, BatchGivenUpLeavesEveryKeyAsItWas) {
    store->SetInt("Coin", 500);
    store->SetString("name", "Rider");
    struct Case {
        const char* label;
        std::function<void(SettingsStore&)> run;
        bool isCommitted;
    };
    // Each case starts from Coin 500, name Rider and no "new", and has to leave that state for the
    // next one. The batches are locals of `run`, so they have ended by the time the store is
    // reopened.
    const Case cases[] = {
        {"no commit",
         [](SettingsStore& s) {
             SettingsStore::Batch batch(s);
             s.SetInt("Coin", 1);
             s.DeleteKey("name");
             s.SetInt("new", 2);
         },
         false},
        {"inner batch given up",
         [](SettingsStore& s) {
             SettingsStore::Batch outer(s);
             s.SetInt("Coin", 1);
             {
                 SettingsStore::Batch inner(s);
                 s.SetInt("new", 2);
             }
             // An inner batch that ends without Commit spoils the outer one too: even Coin,
             // written before the inner batch began, goes back to 500.
             EXPECT_FALSE(outer.Commit());
         },
         false},
        {"delete all, no commit",
         [](SettingsStore& s) {
             SettingsStore::Batch batch(s);
             s.DeleteAll();
             // DeleteAll is pending like any other write: reads in the batch no longer find Coin,
             // yet it is back once the batch is dropped.
             EXPECT_FALSE(s.HasKey("Coin"));
             s.SetInt("new", 2);
         },
         false},
        {"inner batch joins the outer",
         [](SettingsStore& s) {
             SettingsStore::Batch outer(s);
             s.SetInt("Coin", 400);
             {
                 SettingsStore::Batch inner(s);
                 s.SetInt("new", 2);
                 EXPECT_TRUE(inner.Commit());
             }
             EXPECT_EQ(s.GetInt("new"), 2);
             EXPECT_TRUE(outer.Commit());
         },
         true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.label);
        entry.run(*store);
        Reopen();
        if (entry.isCommitted) {
            EXPECT_EQ(store->GetInt("Coin"), 400);
            EXPECT_EQ(store->GetInt("new"), 2);
            // This case really changed the store, so the starting state is put back by hand.
            store->SetInt("Coin", 500);
            store->DeleteKey("new");
        } else {
            EXPECT_EQ(store->GetInt("Coin"), 500);
            EXPECT_EQ(store->GetString("name"), "Rider");
            EXPECT_FALSE(store->HasKey("new"));
        }
    }
}

TEST_P(SettingsStoreTest, DeleteAllInABatchClearsEarlierKeysAndKeepsLaterOnes) {
    store->SetInt("Coin", 500);
    store->SetInt("Level_Health", 3);
    {
        SettingsStore::Batch batch(*store);
        // This 7 is written and then wiped within the same batch, so neither it nor the earlier
        // 500 may reappear. Tutorial is set after DeleteAll and must survive, so the batch has to
        // keep the order of its operations.
        store->SetInt("Coin", 7);
        store->DeleteAll();
        store->SetInt("Tutorial", 1);
        EXPECT_TRUE(batch.Commit());
    }
    Reopen();
    EXPECT_FALSE(store->HasKey("Coin"));
    EXPECT_FALSE(store->HasKey("Level_Health"));
    EXPECT_EQ(store->GetInt("Tutorial"), 1);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SettingsStoreTest, ::testing::ValuesIn(kBackEnds),
                         [](const ::testing::TestParamInfo<BackEnd>& info) {
                             return std::string(info.param.name);
                         });

// `other` is destroyed without having been published, so Instance must keep pointing at
// `published`. Once that store goes too, Instance must be null instead of pointing at a destroyed
// object.
TEST(SettingsStoreInstanceTest, DestructorClearsInstanceOnlyWhenItIsThePublishedStore) {
    auto published = std::make_unique<MemorySettingsStore>();
    published->Publish();
    { MemorySettingsStore other; }
    EXPECT_EQ(SettingsStore::Instance.get(), published.get());
    published.reset();
    EXPECT_EQ(SettingsStore::Instance.get(), nullptr);
}

}  // namespace
}  // namespace engine
