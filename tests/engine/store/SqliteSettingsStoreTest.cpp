#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/store/SqliteSettingsStore.hpp"
#include "engine/store/TempDir.hpp"
#include "support/ChildProcess.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// A plain connection beside the store, for building foreign files and holding locks.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
    ~RawDatabase() { sqlite3_close(db); }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << sql;
        sqlite3_free(error);
    }

private:
    sqlite3* db = nullptr;
};

// Runs `body` in a child process and says how it ended; a child that hangs is killed.
testing_support::ChildProcess::Exit RunInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    return testing_support::ChildProcess::Adopt(child).Wait(60.0);
}

// True for "profile.db.damaged-YYYYMMDD-HHMMSS", optionally followed by "-N".
bool IsAsideName(const std::string& name) {
    const std::string prefix = "profile.db.damaged-";
    if (!name.starts_with(prefix)) {
        return false;
    }
    const std::string rest = name.substr(prefix.size());
    const auto isDigits = [&rest](std::size_t from, std::size_t count) {
        return rest.size() >= from + count && std::all_of(rest.begin() + from, rest.begin() + from + count,
                                                          [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!isDigits(0, 8) || rest.size() < 15 || rest[8] != '-' || !isDigits(9, 6)) {
        return false;
    }
    return rest.size() == 15 || (rest[15] == '-' && rest.size() > 16 && isDigits(16, rest.size() - 16));
}

// Files the store moved aside, without their -wal/-shm/-journal companions.
std::vector<std::string> AsideFilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (IsAsideName(entry.path().filename().string())) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    StoreOpenResult Open() { return SqliteSettingsStore::Open(path); }

    std::vector<std::string> AsideFiles() const { return AsideFilesIn(dir.Path()); }

    test::TempDir dir;
    std::string path = dir.File("profile.db");
};

TEST_F(SqliteSettingsStoreTest, OpenCreatesMissingFoldersAndAFreshProfile) {
    path = dir.File("a/b/c/profile.db");
    StoreOpenResult result = Open();
    EXPECT_TRUE(result.isPersistent);
    EXPECT_TRUE(result.messages.empty());
    ASSERT_NE(dynamic_cast<SqliteSettingsStore*>(result.store.get()), nullptr);
    EXPECT_EQ(static_cast<SqliteSettingsStore*>(result.store.get())->Path(), path);
    result.store->SetInt("coins", 3);
    EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(SqliteSettingsStoreTest, ZeroLengthFileIsTakenAsAnEmptyProfile) {
    WriteBytes(path, "");
    StoreOpenResult result = Open();
    EXPECT_TRUE(result.isPersistent);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_TRUE(AsideFiles().empty());
}

struct DamageCase {
    const char* label;
    std::function<void(const std::string& path)> damage;
};

const DamageCase kDamageCases[] = {
    {"random bytes", [](const std::string& path) { WriteBytes(path, RandomBytes(8192)); }},
    {"random bytes with side files",
     [](const std::string& path) {
         WriteBytes(path, RandomBytes(8192));
         WriteBytes(path + "-wal", RandomBytes(4096));
         WriteBytes(path + "-shm", RandomBytes(32768));
     }},
    {"text file", [](const std::string& path) { WriteBytes(path, "coins=100\nname=Rider\n"); }},
    {"database of something else",
     [](const std::string& path) {
         RawDatabase db(path);
         db.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"settings table with other columns",
     [](const std::string& path) {
         RawDatabase db(path);
         db.Exec("CREATE TABLE settings (name TEXT PRIMARY KEY, data BLOB);");
     }},
    {"profile with corrupted pages",
     [](const std::string& path) {
         {
             StoreOpenResult result = SqliteSettingsStore::Open(path);
             for (int i = 0; i < 300; ++i) {
                 result.store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
             }
         }
         // Keep the header page so the file still looks like a database; scramble the rest.
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 16384u);
         const std::string noise = RandomBytes(bytes.size() - 4096);
         bytes.replace(4096, noise.size(), noise);
         WriteBytes(path, bytes);
     }},
};

TEST_F(SqliteSettingsStoreTest, UnusableFileIsMovedAsideAndAFreshProfileStarts) {
    for (const DamageCase& entry : kDamageCases) {
        SCOPED_TRACE(entry.label);
        test::TempDir caseDir;
        path = caseDir.File("profile.db");
        entry.damage(path);
        const std::string original = ReadBytes(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string originalWal = hadWal ? ReadBytes(path + "-wal") : std::string();

        StoreOpenResult result = Open();

        EXPECT_TRUE(result.isPersistent);
        ASSERT_EQ(result.messages.size(), 1u);
        const std::vector<std::string> aside = AsideFilesIn(caseDir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(result.messages[0].find(path + " "), std::string::npos) << result.messages[0];
        EXPECT_NE(result.messages[0].find(aside[0]), std::string::npos) << result.messages[0];
        EXPECT_NE(result.messages[0].find("fresh profile"), std::string::npos) << result.messages[0];
        EXPECT_EQ(ReadBytes(aside[0]), original);
        if (hadWal) {
            EXPECT_EQ(ReadBytes(aside[0] + "-wal"), originalWal);
            EXPECT_TRUE(fs::exists(aside[0] + "-shm"));
        }

        EXPECT_FALSE(result.store->HasKey("key0"));
        result.store->SetInt("coins", 42);
        result.store.reset();
        StoreOpenResult reopened = Open();
        EXPECT_TRUE(reopened.messages.empty());
        EXPECT_EQ(reopened.store->GetInt("coins"), 42);
    }
}

TEST_F(SqliteSettingsStoreTest, SecondDamageDoesNotOverwriteTheFirstCopy) {
    WriteBytes(path, RandomBytes(4096));
    Open();
    WriteBytes(path, "second damaged file");
    Open();
    const std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

TEST_F(SqliteSettingsStoreTest, LeftoverWalOfADeletedProfileIsKeptAsideAndNotReplayed) {
    const testing_support::ChildProcess::Exit child = RunInChild([this] {
        StoreOpenResult result = Open();
        result.store->SetInt("stale", 1);
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(child.signal, SIGKILL) << "the child " << child.Describe();
    ASSERT_TRUE(fs::exists(path + "-wal"));
    const std::string wal = ReadBytes(path + "-wal");
    fs::remove(path);

    StoreOpenResult result = Open();

    EXPECT_TRUE(result.isPersistent);
    EXPECT_FALSE(result.store->HasKey("stale"));
    ASSERT_EQ(result.messages.size(), 1u);
    const std::vector<std::string> aside = AsideFiles();
    ASSERT_TRUE(aside.empty());
    bool isWalKept = false;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().string();
        if (name.find(".damaged-") != std::string::npos && name.ends_with("-wal")) {
            isWalKept = ReadBytes(name) == wal;
        }
    }
    EXPECT_TRUE(isWalKept);
    result.store->SetInt("coins", 1);
    result.store.reset();
    EXPECT_EQ(Open().store->GetInt("coins"), 1);
}

struct FallbackCase {
    const char* label;
    std::function<std::string(const test::TempDir& dir)> makePath;
};

TEST_F(SqliteSettingsStoreTest, UnusableLocationFallsBackToAnUnsavedMemoryProfile) {
    const FallbackCase cases[] = {
        {"folder below a regular file",
         [](const test::TempDir& dir) {
             WriteBytes(dir.File("file"), "x");
             return dir.File("file/gearstorm/profile.db");
         }},
        {"profile path is a folder",
         [](const test::TempDir& dir) {
             fs::create_directories(dir.File("profile.db"));
             return dir.File("profile.db");
         }},
        {"no path", [](const test::TempDir&) { return std::string(); }},
    };
    for (const FallbackCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        test::TempDir caseDir;
        path = entry.makePath(caseDir);

        StoreOpenResult result = Open();

        EXPECT_FALSE(result.isPersistent);
        ASSERT_NE(result.store, nullptr);
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_NE(result.messages[0].find("will not be saved"), std::string::npos) << result.messages[0];
        EXPECT_TRUE(AsideFilesIn(caseDir.Path()).empty());
        result.store->SetInt("coins", 9);
        EXPECT_EQ(result.store->GetInt("coins"), 9);
    }
}

TEST_F(SqliteSettingsStoreTest, ReadOnlyFolderFallsBackToAnUnsavedMemoryProfile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root can write into any folder";
    }
    const std::string locked = dir.File("locked");
    fs::create_directory(locked);
    chmod(locked.c_str(), 0555);
    path = locked + "/profile.db";

    StoreOpenResult result = Open();

    EXPECT_FALSE(result.isPersistent);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].find(path), std::string::npos) << result.messages[0];
    EXPECT_NE(result.messages[0].find("will not be saved"), std::string::npos) << result.messages[0];
}

TEST_F(SqliteSettingsStoreTest, UnreadableFileIsMovedAside) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root can read any file";
    }
    Open().store->SetInt("coins", 1);
    chmod(path.c_str(), 0);

    StoreOpenResult result = Open();

    EXPECT_TRUE(result.isPersistent);
    ASSERT_EQ(result.messages.size(), 1u);
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_NE(result.messages[0].find(AsideFiles()[0]), std::string::npos) << result.messages[0];
}

TEST_F(SqliteSettingsStoreTest, ProfileLockedByAnotherCopyIsLeftAloneAndNotSaved) {
    Open().store->SetInt("coins", 7);
    {
        RawDatabase other(path);
        other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = 8;");

        StoreOpenResult result = Open();

        EXPECT_FALSE(result.isPersistent);
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_NE(result.messages[0].find("in use"), std::string::npos) << result.messages[0];
        EXPECT_TRUE(AsideFiles().empty());
        other.Exec("ROLLBACK");
    }
    StoreOpenResult later = Open();
    EXPECT_TRUE(later.isPersistent);
    EXPECT_EQ(later.store->GetInt("coins"), 7);
}

TEST_F(SqliteSettingsStoreTest, FailedWriteIsLoggedAndTheCacheKeepsWhatIsOnDisk) {
    StoreOpenResult result = Open();
    SettingsStore& store = *result.store;
    store.SetInt("coins", 1);
    store.SetString("name", "Rider");
    {
        RawDatabase other(path);
        other.Exec("BEGIN IMMEDIATE");

        const std::function<void()> failingWrites[] = {
            [&] { store.SetInt("coins", 2); },
            [&] { store.SetFloat("volume", 0.5f); },
            [&] { store.DeleteKey("name"); },
            [&] { store.DeleteAll(); },
        };
        for (const auto& write : failingWrites) {
            ::testing::internal::CaptureStderr();
            write();
            const std::string log = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find("database is locked"), std::string::npos) << log;
            EXPECT_EQ(store.GetInt("coins"), 1);
            EXPECT_FALSE(store.HasKey("volume"));
            EXPECT_EQ(store.GetString("name"), "Rider");
        }
        other.Exec("ROLLBACK");
    }
    store.SetInt("coins", 3);
    result.store.reset();
    StoreOpenResult reopened = Open();
    EXPECT_EQ(reopened.store->GetInt("coins"), 3);
    EXPECT_EQ(reopened.store->GetString("name"), "Rider");
    EXPECT_FALSE(reopened.store->HasKey("volume"));
}

TEST_F(SqliteSettingsStoreTest, FullDiskFailsTheWriteWithoutLosingEarlierValues) {
    const testing_support::ChildProcess::Exit child = RunInChild([this] {
        StoreOpenResult result = Open();
        SettingsStore& store = *result.store;
        store.SetInt("coins", 1);
        // The file size limit stands in for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit limited = original;
        limited.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limited);
        store.SetString("replay", std::string(4 * 1024 * 1024, 'r'));
        int failures = 0;
        failures |= store.HasKey("replay") ? 1 : 0;
        failures |= store.GetInt("coins") != 1 ? 2 : 0;
        setrlimit(RLIMIT_FSIZE, &original);
        store.SetInt("coins", 2);
        failures |= store.GetInt("coins") != 2 ? 4 : 0;
        return failures;
    });
    ASSERT_TRUE(child.Exited(0)) << "the child " << child.Describe();

    StoreOpenResult reopened = Open();
    EXPECT_TRUE(reopened.messages.empty());
    EXPECT_EQ(reopened.store->GetInt("coins"), 2);
    EXPECT_FALSE(reopened.store->HasKey("replay"));
}

struct KillCase {
    const char* label;
    std::function<void(SettingsStore& store)> lastWrite;
    std::function<void(const SettingsStore& store)> check;
};

TEST_F(SqliteSettingsStoreTest, WriteSurvivesKillingTheProcessRightAfterItReturns) {
    const KillCase cases[] = {
        {"set int", [](SettingsStore& store) { store.SetInt("coins", 1234); },
         [](const SettingsStore& store) { EXPECT_EQ(store.GetInt("coins"), 1234); }},
        {"set string over another type", [](SettingsStore& store) { store.SetString("level", "desert"); },
         [](const SettingsStore& store) {
             EXPECT_EQ(store.GetString("level"), "desert");
             EXPECT_EQ(store.GetInt("level", -1), -1);
         }},
        {"delete key", [](SettingsStore& store) { store.DeleteKey("level"); },
         [](const SettingsStore& store) { EXPECT_FALSE(store.HasKey("level")); }},
        {"delete all", [](SettingsStore& store) { store.DeleteAll(); },
         [](const SettingsStore& store) { EXPECT_FALSE(store.HasKey("music")); }},
    };
    for (const KillCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        test::TempDir caseDir;
        path = caseDir.File("profile.db");
        {
            StoreOpenResult setup = Open();
            setup.store->SetInt("level", 4);
            setup.store->SetFloat("music", 0.25f);
        }

        const testing_support::ChildProcess::Exit child = RunInChild([this, &entry] {
            StoreOpenResult result = Open();
            entry.lastWrite(*result.store);
            raise(SIGKILL);
            return 0;
        });
        ASSERT_EQ(child.signal, SIGKILL) << "the child " << child.Describe();

        StoreOpenResult reopened = Open();
        EXPECT_TRUE(reopened.isPersistent);
        EXPECT_TRUE(reopened.messages.empty());
        entry.check(*reopened.store);
    }
}

}  // namespace
}  // namespace engine
