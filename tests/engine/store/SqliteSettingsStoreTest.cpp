/*
 * Exercises the SQLite-backed settings store against a real folder on disk: damaged files,
 * unusable or read-only locations, rival connections, failed writes and processes killed in
 * mid-play. A test typically puts the profile path into some state, calls the fixture's Open,
 * checks the persistence flag, the messages and the files left behind, then closes and reopens to
 * see what reached the disk. Situations that need a crash or another user's rights run in forked
 * children, which report back through an exit status, a signal or a pipe. A store has to be closed
 * before the same path is reopened for saving, so scopes and reset calls carry meaning throughout.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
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
#include "support/ForkedChild.hpp"
#include "support/KillAtEveryWrite.hpp"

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

// The seed is fixed, so every run damages files identically. Two calls also share their leading
// bytes: a 4096-byte result equals the first half of an 8192-byte one.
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
    // The expectation is non-fatal, as ASSERT macros cannot be used in a constructor. The
    // destructor may still receive a null handle, which sqlite3_close accepts as a no-op.
    explicit RawDatabase(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    // The handle has one owner; a copy would close the same connection twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
    ~RawDatabase() { sqlite3_close(db); }
    // Accepts several statements separated by semicolons. SQLite allocates the error text, so it
    // goes back through sqlite3_free, which also takes the null left by a successful run.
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
        // _exit ends the child without running the fixture's destructors or the exit handlers
        // inherited from the test runner, so the child cannot tear down state the parent still
        // uses. The body's return value becomes the exit code.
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
    // The length test comes first, so the iterators stay inside `rest` even for a short name.
    const auto isDigits = [&rest](std::size_t from, std::size_t count) {
        return rest.size() >= from + count && std::all_of(rest.begin() + from, rest.begin() + from + count,
                                                          [](char c) { return c >= '0' && c <= '9'; });
    };
    // Eight digits, a dash and six digits make 15 characters: in "20240131-235959" the dash is at
    // index 8 and the time fills indexes 9 to 14.
    if (!isDigits(0, 8) || rest.size() < 15 || rest[8] != '-' || !isDigits(9, 6)) {
        return false;
    }
    // A suffix such as "-2" gives size 17 and one digit to check. "-wal" gives size 19 and fails
    // the digit check, which is how companion files are filtered out; a bare trailing dash fails
    // on size 16.
    return rest.size() == 15 || (rest[15] == '-' && rest.size() > 16 && isDigits(16, rest.size() - 16));
}

// Files the store moved aside, without their -wal/-shm/-journal companions.
std::vector<std::string> AsideFilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    // Directory order is unspecified, so callers must not read the result as oldest first.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (IsAsideName(entry.path().filename().string())) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// What Open gave a store opened in a child process (as another user, or inside a
// read-only mount), for the cases root cannot produce with permission bits alone.
struct PlayerRun {
    // While this is false, the fields below `why` hold defaults and say nothing about the store.
    bool ran = false;
    std::string why;  // when it did not run
    bool isPersistent = false;
    // The same -1 is the fallback passed to GetInt in the child, so it also stands for a store
    // that opened without the key.
    int coins = -1;  // "coins" as the opened store read it
    std::vector<std::string> messages;
};

// Opens the profile in a child after `enter` ran there (nullptr from it means go on,
// a text is why the case cannot run on this machine), then writes to it, as play would.
PlayerRun OpenInChild(const std::string& path, const std::function<const char*()>& enter) {
    // The child writes its report to fds[1] and the parent reads it from fds[0].
    int fds[2];
    if (pipe(fds) != 0) return {false, "no pipe"};
    // The parent starts reading after RunForked has returned the exit status, so the report waits
    // in the pipe's buffer until then and has to stay short enough to fit there.
    const testing_support::ChildProcess::Exit status = testing_support::RunForked([&] {
        close(fds[0]);
        std::string out;
        int code = 0;
        // Exit code 4 marks a case this machine cannot set up, and the pipe then carries the
        // reason instead of a report. Any other non-zero end is described from the status itself.
        if (const char* failure = enter()) {
            out = failure;
            code = 4;
        } else {
            StoreOpenResult result = SqliteSettingsStore::Open(path);
            // The report is line based: the persistence flag, the coins, then one line per
            // message. A persistent store holding 7 coins and giving no messages reports "1\n7\n".
            out = std::string(result.isPersistent ? "1" : "0") + "\n" +
                  std::to_string(result.store->GetInt("coins", -1)) + "\n";
            for (const std::string& message : result.messages) out += message + "\n";
            // This write follows the read above, so the reported coins are the loaded value.
            // Callers later look for the old value on disk to show that 1000 did not get there.
            result.store->SetInt("coins", 1000);
        }
        const char* at = out.data();
        // write may accept fewer bytes than asked for, so the loop advances by what was taken and
        // stops on an error.
        for (std::size_t left = out.size(); left > 0;) {
            const ssize_t n = write(fds[1], at, left);
            if (n <= 0) break;
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        close(fds[1]);
        return code;
    });
    // The parent must drop its own write end before reading; while it stayed open, read would wait
    // for more data instead of reporting end of file.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    PlayerRun run;
    if (!status.Exited(0)) {
        run.why = status.Exited(4) ? text : "the child " + status.Describe();
        return run;
    }
    std::vector<std::string> lines;
    // Text counts as a line once its newline is found, so a report cut off halfway loses its last
    // fragment. "0\n7\nin use\n" yields "0", "7" and "in use".
    for (std::size_t from = 0, to; (to = text.find('\n', from)) != std::string::npos; from = to + 1)
        lines.push_back(text.substr(from, to - from));
    if (lines.size() < 2) return {false, "no report from the child"};
    run.ran = true;
    run.isPersistent = lines[0] == "1";
    run.coins = std::stoi(lines[1]);
    run.messages.assign(lines.begin() + 2, lines.end());
    return run;
}

// Serves as both the user id and the group id in the helper below.
constexpr uid_t kNobody = 65534;

// As an ordinary user: root is handed the folder tree `root` over to "nobody" first,
// then `prepare` (the chmods) runs, then the child drops to that user.
PlayerRun OpenAsPlayer(const std::string& path, const fs::path& root, const std::function<void()>& prepare) {
    // Decided in the parent, before the fork. A run that is not root is already bound by
    // permission bits and keeps its own user.
    const bool isRoot = geteuid() == 0;
    if (isRoot) {
        // Ownership makes the owner bits set by `prepare` the ones that apply to the child;
        // otherwise it could be refused for reasons the test did not arrange. lchown changes a
        // symbolic link itself rather than its target.
        lchown(root.c_str(), kNobody, kNobody);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            lchown(entry.path().c_str(), kNobody, kNobody);
    }
    prepare();
    return OpenInChild(path, [isRoot]() -> const char* {
        // The order matters: dropping the supplementary groups and changing the group both need
        // privileges that setuid gives away, so setuid comes last.
        if (isRoot && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            return "cannot switch to an unprivileged user";
        return nullptr;
    });
}

// Inside a private mount namespace where `target` (a folder or a file) is a read-only
// bind mount: writes fail with EROFS whoever the user is, root included.
PlayerRun OpenInReadOnlyMount(const std::string& path, const std::string& target) {
    return OpenInChild(path, [&target]() -> const char* {
        // The child gets its own mount table, so what follows disappears with the child and does
        // not alter the machine's mounts.
        if (unshare(CLONE_NEWNS) != 0) return "no private mount namespace here (needs CAP_SYS_ADMIN)";
        // Three steps in a fixed order. Making the tree private stops later mounts from
        // propagating back to the parent namespace; binding the target onto itself turns it into a
        // mount point; the remount then makes it read-only, because a plain bind ignores the
        // read-only flag.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return "cannot make a read-only bind mount here";
        return nullptr;
    });
}

// Tests may reassign `path` before calling Open, which reads the member at the time of the call.
// AsideFiles keeps looking at the top level of `dir`, so tests that use a folder per case call
// AsideFilesIn instead.
class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    StoreOpenResult Open() { return SqliteSettingsStore::Open(path); }

    std::vector<std::string> AsideFiles() const { return AsideFilesIn(dir.Path()); }

    // Must be declared before `path`, whose initializer uses it.
    test::TempDir dir;
    std::string path = dir.File("profile.db");
};

TEST_F(SqliteSettingsStoreTest, OpenCreatesMissingFoldersAndAFreshProfile) {
    path = dir.File("a/b/c/profile.db");
    StoreOpenResult result = Open();
    EXPECT_TRUE(result.isPersistent);
    EXPECT_TRUE(result.messages.empty());
    // Stops the test if the store has another concrete type, which makes the static_cast on the
    // next line valid.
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

// `damage` runs before the store opens the path and must leave a file there, with every connection
// of its own closed again.
struct DamageCase {
    const char* label;
    std::function<void(const std::string& path)> damage;
};

const DamageCase kDamageCases[] = {
    {"random bytes", [](const std::string& path) { WriteBytes(path, RandomBytes(8192)); }},
    {"random bytes with side files",
     [](const std::string& path) {
         // All three files hold noise, so the store can recover nothing from the side files
         // either. The test checks that they travel with the main file.
         WriteBytes(path, RandomBytes(8192));
         WriteBytes(path + "-wal", RandomBytes(4096));
         WriteBytes(path + "-shm", RandomBytes(32768));
     }},
    {"text file", [](const std::string& path) { WriteBytes(path, "coins=100\nname=Rider\n"); }},
    {"database of something else",
     [](const std::string& path) {
         // The connection closes when the lambda returns, so the store meets a finished, unlocked
         // file.
         RawDatabase db(path);
         db.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"settings table with other columns",
     [](const std::string& path) {
         RawDatabase db(path);
         // A valid database whose table name matches the store's but whose columns do not; looking
         // for the table name alone would accept it.
         db.Exec("CREATE TABLE settings (name TEXT PRIMARY KEY, data BLOB);");
     }},
    {"profile with corrupted pages",
     [](const std::string& path) {
         {
             // The inner scope closes the store first, so the rows are in the main file by the
             // time it is read and scrambled below.
             StoreOpenResult result = SqliteSettingsStore::Open(path);
             // 300 values of 200 characters come to 60000 bytes, well beyond the 16384 the
             // assertion below asks for.
             for (int i = 0; i < 300; ++i) {
                 result.store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
             }
         }
         // Keep the header page so the file still looks like a database; scramble the rest.
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 16384u);
         // The noise is 4096 bytes shorter than the file and goes in at offset 4096, so the length
         // stays the same: a 65536-byte file gets 61440 bytes of noise.
         const std::string noise = RandomBytes(bytes.size() - 4096);
         bytes.replace(4096, noise.size(), noise);
         WriteBytes(path, bytes);
     }},
};

TEST_F(SqliteSettingsStoreTest, UnusableFileIsMovedAsideAndAFreshProfileStarts) {
    for (const DamageCase& entry : kDamageCases) {
        SCOPED_TRACE(entry.label);
        // A new folder per case keeps one case's moved files out of the next case's count.
        test::TempDir caseDir;
        path = caseDir.File("profile.db");
        entry.damage(path);
        // The contents are captured before Open, because Open is expected to rename these files
        // and put a fresh profile at the same path.
        const std::string original = ReadBytes(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string originalWal = hadWal ? ReadBytes(path + "-wal") : std::string();

        StoreOpenResult result = Open();

        EXPECT_TRUE(result.isPersistent);
        ASSERT_EQ(result.messages.size(), 1u);
        const std::vector<std::string> aside = AsideFilesIn(caseDir.Path());
        ASSERT_EQ(aside.size(), 1u);
        // The space matters: the moved file's name starts with the profile path and goes on with
        // ".damaged-", so without it the new name alone would satisfy this check.
        EXPECT_NE(result.messages[0].find(path + " "), std::string::npos) << result.messages[0];
        EXPECT_NE(result.messages[0].find(aside[0]), std::string::npos) << result.messages[0];
        EXPECT_NE(result.messages[0].find("fresh profile"), std::string::npos) << result.messages[0];
        EXPECT_EQ(ReadBytes(aside[0]), original);
        if (hadWal) {
            // The companion suffix has to follow the new base name, since SQLite finds a WAL by
            // appending "-wal" to the database's own name.
            EXPECT_EQ(ReadBytes(aside[0] + "-wal"), originalWal);
            EXPECT_TRUE(fs::exists(aside[0] + "-shm"));
        }

        // Matters for the corrupted profile, which had held key0: a fresh profile must not carry
        // over rows from it.
        EXPECT_FALSE(result.store->HasKey("key0"));
        result.store->SetInt("coins", 42);
        // Closing releases the profile; a reopen while this store was alive would count as a
        // second copy and come back unsaved.
        result.store.reset();
        StoreOpenResult reopened = Open();
        EXPECT_TRUE(reopened.messages.empty());
        EXPECT_EQ(reopened.store->GetInt("coins"), 42);
    }
}

TEST_F(SqliteSettingsStoreTest, SecondDamageDoesNotOverwriteTheFirstCopy) {
    WriteBytes(path, RandomBytes(4096));
    // The returned result is a temporary, so the store closes at the end of the statement and the
    // next write replaces the fresh profile it left.
    Open();
    WriteBytes(path, "second damaged file");
    Open();
    const std::vector<std::string> aside = AsideFiles();
    // Both opens can fall within the same second and so share a timestamp; the second copy then
    // needs a name of its own instead of replacing the first.
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

TEST_F(SqliteSettingsStoreTest, LeftoverWalOfADeletedProfileIsKeptAsideAndNotReplayed) {
    const testing_support::ChildProcess::Exit child = RunInChild([this] {
        StoreOpenResult result = Open();
        result.store->SetInt("stale", 1);
        // SIGKILL prevents the store from closing, so the write-ahead log stays on disk with the
        // write in it. The return below merely satisfies the lambda's type.
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(child.signal, SIGKILL) << "the child " << child.Describe();
    ASSERT_TRUE(fs::exists(path + "-wal"));
    const std::string wal = ReadBytes(path + "-wal");
    // Removing just the main file leaves an orphaned log, which must not bring "stale" into the
    // new profile.
    fs::remove(path);

    StoreOpenResult result = Open();

    EXPECT_TRUE(result.isPersistent);
    EXPECT_FALSE(result.store->HasKey("stale"));
    ASSERT_EQ(result.messages.size(), 1u);
    const std::vector<std::string> aside = AsideFiles();
    // No main file existed to move, and IsAsideName rejects the "-wal" ending, so the kept log is
    // searched for separately below.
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

// `makePath` prepares the folder it is given and returns the profile path to open, which need not
// exist.
struct FallbackCase {
    const char* label;
    std::function<std::string(const test::TempDir& dir)> makePath;
};

TEST_F(SqliteSettingsStoreTest, UnusableLocationFallsBackToAnUnsavedMemoryProfile) {
    const FallbackCase cases[] = {
        {"folder below a regular file",
         [](const test::TempDir& dir) {
             // A regular file stands where a parent folder is needed, so the folders cannot be
             // created.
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
        // The folder occupying the profile path must stay where it is rather than be moved aside
        // like a damaged file.
        EXPECT_TRUE(AsideFilesIn(caseDir.Path()).empty());
        // The fallback still has to work as a store for the session, even though nothing is saved.
        result.store->SetInt("coins", 9);
        EXPECT_EQ(result.store->GetInt("coins"), 9);
    }
}

TEST_F(SqliteSettingsStoreTest, NewProfileInAReadOnlyFolderFallsBackToAnUnsavedMemoryProfile) {
    const std::string locked = dir.File("locked");
    fs::create_directory(locked);
    path = locked + "/profile.db";
    // Root writes anywhere, so the store runs as an ordinary user here.
    const PlayerRun run = OpenAsPlayer(path, dir.Path(), [&] { chmod(locked.c_str(), 0555); });
    if (!run.ran) GTEST_SKIP() << run.why;

    EXPECT_FALSE(run.isPersistent);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_NE(run.messages[0].find(path), std::string::npos) << run.messages[0];
    EXPECT_NE(run.messages[0].find("will not be saved"), std::string::npos) << run.messages[0];
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SqliteSettingsStoreTest, ProfileLockedByAnotherCopyIsLeftAloneAndNotSaved) {
    Open().store->SetInt("coins", 7);
    {
        RawDatabase other(path);
        // The update to 8 stays uncommitted while the exclusive lock is held, so the final check
        // for 7 shows both that the rollback took effect and that the blocked Open changed
        // nothing.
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
        // BEGIN IMMEDIATE takes SQLite's write lock without changing data, so the already open
        // store stays usable for reads while its writes are refused.
        other.Exec("BEGIN IMMEDIATE");

        const std::function<void()> failingWrites[] = {
            [&] { store.SetInt("coins", 2); },
            [&] { store.SetFloat("volume", 0.5f); },
            [&] { store.DeleteKey("name"); },
            [&] { store.DeleteAll(); },
        };
        for (const auto& write : failingWrites) {
            ::testing::internal::CaptureStderr();
            // The writes run one after another against the same store, so the checks below must
            // hold after every attempt, including DeleteAll, which would otherwise have emptied
            // the cache.
            write();
            const std::string log = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find("database is locked"), std::string::npos) << log;
            EXPECT_EQ(store.GetInt("coins"), 1);
            EXPECT_FALSE(store.HasKey("volume"));
            EXPECT_EQ(store.GetString("name"), "Rider");
        }
        other.Exec("ROLLBACK");
    }
    // The same store must accept writes again once the lock is gone; the reopen below then
    // compares the disk with what the cache had claimed.
    store.SetInt("coins", 3);
    result.store.reset();
    StoreOpenResult reopened = Open();
    EXPECT_EQ(reopened.store->GetInt("coins"), 3);
    EXPECT_EQ(reopened.store->GetString("name"), "Rider");
    EXPECT_FALSE(reopened.store->HasKey("volume"));
}

TEST_F(SqliteSettingsStoreTest, FullDiskFailsTheWriteWithoutLosingEarlierValues) {
    // The limit is set in a child so that it cannot affect the test runner's own files.
    const testing_support::ChildProcess::Exit child = RunInChild([this] {
        StoreOpenResult result = Open();
        SettingsStore& store = *result.store;
        store.SetInt("coins", 1);
        // The file size limit stands in for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit limited = original;
        // Lowering the soft limit and leaving the hard one alone is what allows the original to be
        // restored below. The 4 MiB value is 16 times this 256 KiB limit.
        limited.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limited);
        store.SetString("replay", std::string(4 * 1024 * 1024, 'r'));
        int failures = 0;
        // Expectations that fail in a child do not reach the parent's test result, so each check
        // sets its own bit in the exit code. Code 3 would mean that the replay was present and the
        // coins were not 1.
        failures |= store.HasKey("replay") ? 1 : 0;
        failures |= store.GetInt("coins") != 1 ? 2 : 0;
        setrlimit(RLIMIT_FSIZE, &original);
        // With room available again, the store must recover without being reopened.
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

// `lastWrite` runs in the child just before it is killed; `check` runs in the parent on the
// reopened store, where its expectations count.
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
             // The setup stored "level" as the integer 4. Getting the -1 fallback shows that the
             // string replaced it rather than being kept beside it.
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
            // The starting values must be fully written and the store closed before the fork, so
            // the child can open the profile for saving.
            StoreOpenResult setup = Open();
            setup.store->SetInt("level", 4);
            setup.store->SetFloat("music", 0.25f);
        }

        const testing_support::ChildProcess::Exit child = RunInChild([this, &entry] {
            StoreOpenResult result = Open();
            entry.lastWrite(*result.store);
            // Killed directly after the write returns, with no close, so the value survives only
            // if the write had already been handed to the system.
            raise(SIGKILL);
            return 0;
        });
        ASSERT_EQ(child.signal, SIGKILL) << "the child " << child.Describe();

        StoreOpenResult reopened = Open();
        EXPECT_TRUE(reopened.isPersistent);
        // Recovering after a crash is treated as routine: the player gets no message and nothing
        // is reported as damaged.
        EXPECT_TRUE(reopened.messages.empty());
        entry.check(*reopened.store);
    }
}

struct ReadOnlyCase {
    const char* label;
    // Makes the profile at `path` in `folder` readable but not writable; returns what
    // happened when it was opened.
    std::function<PlayerRun(const std::string& path, const std::string& folder, const fs::path& root)> open;
};

TEST_F(SqliteSettingsStoreTest, ReadableButUnwritableProfileIsLoadedLeftAloneAndNotSaved) {
    const ReadOnlyCase cases[] = {
        {"read-only file",
         [](const std::string& path, const std::string&, const fs::path& root) {
             // The file loses its write bits while its folder stays writable, so a lock file may
             // still appear beside it.
             return OpenAsPlayer(path, root, [&] { chmod(path.c_str(), 0444); });
         }},
        {"read-only folder",
         [](const std::string& path, const std::string& folder, const fs::path& root) {
             // The reverse case: the file keeps its own write permission, but SQLite cannot create
             // a journal or log next to it.
             return OpenAsPlayer(path, root, [&] { chmod(folder.c_str(), 0555); });
         }},
        {"read-only mount of the folder", [](const std::string& path, const std::string& folder,
                                             const fs::path&) { return OpenInReadOnlyMount(path, folder); }},
        {"read-only mount of the file", [](const std::string& path, const std::string&,
                                           const fs::path&) { return OpenInReadOnlyMount(path, path); }},
    };
    for (const ReadOnlyCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        test::TempDir caseDir;
        const std::string folder = caseDir.File("data");
        fs::create_directory(folder);
        path = folder + "/profile.db";
        {
            StoreOpenResult setup = Open();
            setup.store->SetInt("coins", 7);
            setup.store->SetString("Stats_1", "31");
        }
        // Taken after the setup store has closed, so any later difference comes from the read-only
        // open.
        const std::string before = ReadBytes(path);

        const PlayerRun run = entry.open(path, folder, caseDir.Path());
        if (!run.ran) {
            // GTEST_SKIP would leave the whole test, so a case this machine cannot run is reported
            // by hand and the remaining ones continue.
            std::printf("[  SKIPPED ] %s: %s\n", entry.label, run.why.c_str());
            continue;
        }

        EXPECT_FALSE(run.isPersistent);
        EXPECT_EQ(run.coins, 7);
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_NE(run.messages[0].find(path + " is read-only"), std::string::npos) << run.messages[0];
        EXPECT_NE(run.messages[0].find("will not be saved"), std::string::npos) << run.messages[0];
        // Write permission on the folder is restored before the last Open, which is expected to
        // save again.
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(ReadBytes(path), before);
        std::vector<std::string> files;
        for (const auto& file : fs::directory_iterator(folder))
            files.push_back(file.path().filename().string());
        // Sorting makes the comparison independent of directory order.
        std::sort(files.begin(), files.end());
        // Nothing beside it either (a lock file is made only where the folder allows it).
        EXPECT_TRUE(files == std::vector<std::string>({"profile.db"}) ||
                    files == std::vector<std::string>({"profile.db", "profile.db.lock"}))
            << ::testing::PrintToString(files);
        chmod(path.c_str(), 0644);
        StoreOpenResult later = Open();
        EXPECT_TRUE(later.isPersistent);
        EXPECT_EQ(later.store->GetInt("coins"), 7);
        EXPECT_EQ(later.store->GetString("Stats_1"), "31");
    }
}

TEST_F(SqliteSettingsStoreTest, UnreadableProfileIsLeftUntouchedAndNotSaved) {
    Open().store->SetInt("coins", 7);
    const std::string before = ReadBytes(path);

    const PlayerRun run = OpenAsPlayer(path, dir.Path(), [&] { chmod(path.c_str(), 0); });
    if (!run.ran) GTEST_SKIP() << run.why;

    EXPECT_FALSE(run.isPersistent);
    // Nothing could be loaded, so the child sees the fallback rather than 7. The read-only cases
    // differ here: they load the real value.
    EXPECT_EQ(run.coins, -1);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_NE(run.messages[0].find(path + " cannot be read"), std::string::npos) << run.messages[0];
    EXPECT_NE(run.messages[0].find("left untouched"), std::string::npos) << run.messages[0];
    EXPECT_TRUE(AsideFiles().empty());
    // The mode has to be restored before the file is read back, because an ordinary user could not
    // open it either.
    chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Open().store->GetInt("coins"), 7);
}

TEST_F(SqliteSettingsStoreTest, LinkToAMissingProfileIsLeftAloneWithATrueMessage) {
    const std::string target = dir.File("unmounted/drive/profile.db");
    // The link dangles on purpose, as it would when the drive that holds the profile is not
    // mounted.
    fs::create_symlink(target, path);

    StoreOpenResult result = Open();

    EXPECT_FALSE(result.isPersistent);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].find("is a link to " + target + ", which does not exist"), std::string::npos)
        << result.messages[0];
    EXPECT_EQ(result.messages[0].find("journal"), std::string::npos) << result.messages[0];
    // is_symlink examines the link itself, so this holds although the target is missing.
    EXPECT_TRUE(fs::is_symlink(path));
    // Missing folders are created for a plain path, but not behind a link: a new profile there
    // could be hidden once the real drive is mounted.
    EXPECT_FALSE(fs::exists(dir.File("unmounted")));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqliteSettingsStoreTest, SecondCopyOnAProfilePlaysOnATemporaryCopyAndWritesNothing) {
    StoreOpenResult first = Open();
    first.store->SetInt("coins", 7);
    const std::string before = ReadBytes(path);

    // Another process, as a second copy of the game would be.
    const PlayerRun second = OpenInChild(path, [] { return nullptr; });
    ASSERT_TRUE(second.ran) << second.why;

    EXPECT_FALSE(second.isPersistent);
    EXPECT_EQ(second.coins, 7);
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_NE(second.messages[0].find("in use by another copy of the game"), std::string::npos)
        << second.messages[0];
    EXPECT_NE(second.messages[0].find("will not be saved"), std::string::npos) << second.messages[0];
    // The same goes for a second store in this process.
    StoreOpenResult third = Open();
    EXPECT_FALSE(third.isPersistent);
    third.store->SetInt("coins", 2000);

    // Neither the child's 1000 nor the third store's 2000 may show through the first store's
    // cache.
    EXPECT_EQ(first.store->GetInt("coins"), 7);
    first.store->SetInt("coins", 8);
    // The saving store closes first and the temporary one afterwards, so the 8 read below also
    // shows that closing the third store writes nothing back.
    first.store.reset();
    third.store.reset();
    StoreOpenResult later = Open();
    EXPECT_TRUE(later.isPersistent);
    EXPECT_EQ(later.store->GetInt("coins"), 8);
    EXPECT_NE(before, std::string());
}

TEST_F(SqliteSettingsStoreTest, ACopyThatDiesReleasesTheProfileAtOnce) {
    Open().store->SetInt("coins", 7);
    const testing_support::ChildProcess::Exit status = testing_support::RunForked([this] {
        StoreOpenResult result = Open();
        // Returning 1 makes the child exit normally, so the signal check below fails and prints
        // the status instead of testing a store that saved nothing.
        if (!result.isPersistent) return 1;
        result.store->SetInt("coins", 9);
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(status.signal, SIGKILL) << "the child " << status.Describe();

    // Reopened straight away with no cleanup, so a leftover lock file must not by itself make the
    // profile count as in use.
    StoreOpenResult result = Open();
    EXPECT_TRUE(result.isPersistent);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.store->GetInt("coins"), 9);
}

TEST_F(SqliteSettingsStoreTest, FailedBatchLeavesEveryKeyAsItWasOnDiskAndInTheCache) {
    StoreOpenResult result = Open();
    SettingsStore& store = *result.store;
    store.SetInt("Coin", 500);
    store.SetInt("Booster2", 4);
    {
        RawDatabase other(path);
        // The lock is taken before the batch begins and held past Commit, so the batch cannot
        // reach the disk.
        other.Exec("BEGIN IMMEDIATE");
        SettingsStore::Batch batch(store);
        store.SetInt("Coin", 300);
        store.SetInt("Booster2", 5);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(batch.Commit());
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("database is locked"), std::string::npos) << log;
        EXPECT_FALSE(store.LastWriteSucceeded());
        // The cache must return to the values from before the batch; keeping 300 and 5 would show
        // the player a purchase that was not saved.
        EXPECT_EQ(store.GetInt("Coin"), 500);
        EXPECT_EQ(store.GetInt("Booster2"), 4);
        other.Exec("ROLLBACK");
    }
    result.store.reset();
    StoreOpenResult reopened = Open();
    EXPECT_EQ(reopened.store->GetInt("Coin"), 500);
    EXPECT_EQ(reopened.store->GetInt("Booster2"), 4);
}

TEST_F(SqliteSettingsStoreTest, KillingTheGameAtAnyWriteOfABatchKeepsAllOfItOrNone) {
    const testing_support::KillEveryWriteResult outcome = testing_support::KillAtEveryWrite(
        path,
        [](SettingsStore& store) {
            store.SetInt("Coin", 500);
            store.SetInt("Booster2", 4);
            store.SetString("Stats_3", "11");
        },
        // A purchase as the shop makes it: coins, the item and a record, together.
        [](SettingsStore& store) {
            // The batch changes two integers, adds a new key and overwrites a string, so a partial
            // result can be detected in any of them.
            SettingsStore::Batch batch(store);
            store.SetInt("Coin", 300);
            store.SetInt("Booster2", 5);
            store.SetInt("Equipment_3_Gloves", 1);
            store.SetString("Stats_3", "21");
            batch.Commit();
        },
        [](const SettingsStore& store) {
            // The two predicates exclude each other, and a mixture such as Coin 300 with Booster2
            // still 4 satisfies neither. The new key must be absent here, since a missing key is
            // part of the earlier state.
            return store.GetInt("Coin") == 500 && store.GetInt("Booster2") == 4 &&
                   !store.HasKey("Equipment_3_Gloves") && store.GetString("Stats_3") == "11";
        },
        [](const SettingsStore& store) {
            return store.GetInt("Coin") == 300 && store.GetInt("Booster2") == 5 &&
                   store.GetInt("Equipment_3_Gloves") == 1 && store.GetString("Stats_3") == "21";
        });
    // These counts guard against an empty pass: the kills must have landed on both sides of the
    // commit, leaving the old state at least once and the new state at least once.
    EXPECT_GE(outcome.killPoints, 2);
    EXPECT_GT(outcome.sawBefore, 0);
    EXPECT_GT(outcome.sawAfter, 0);
}

}  // namespace
}  // namespace engine
