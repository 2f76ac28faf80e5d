#include "engine/store/SqliteSettingsStore.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/MemorySettingsStore.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {

// A game should not freeze for long because a second copy holds the write lock; a
// short wait covers the other copy's own commit.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kCreateTableSql =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value)";
constexpr const char* kUpsertSql =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM settings";
constexpr const char* kSelectOneSql = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kSelectAllSql = "SELECT key, type, value FROM settings";

// Matches the variant's index so the type column reads the same everywhere.
enum ValueType : int { kIntType = 0, kFloatType = 1, kStringType = 2 };

// How an existing file failed to open decides what may be done with it: only a file
// that is positively unusable is moved aside. One that merely cannot be written (a
// read-only file or folder), is busy, or fails for a passing reason is left alone, so
// that a permission slip, a second copy of the game or a full disk never wipes a good
// profile.
enum class OpenFailure { None, Damaged, InUse, NotWritable, Unavailable };

OpenFailure Classify(int resultCode) {
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // e.g. "no such table" or a malformed schema in a foreign file
        return OpenFailure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenFailure::InUse;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return OpenFailure::NotWritable;
    default:
        return OpenFailure::Unavailable;
    }
}

std::string Describe(sqlite3* database, int resultCode) {
    std::string reason = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(resultCode);
    switch (resultCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        if (database != nullptr) {
            if (const int osError = sqlite3_system_errno(database); osError != 0) {
                reason += ": " + std::error_code(osError, std::generic_category()).message();
            }
        }
        break;
    default:
        break;
    }
    return reason;
}

bool SameValue(const SettingsStore::Value& a, const SettingsStore::Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    // Bitwise, so that -0.0 replaces 0.0 and a NaN is not rewritten on every call.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Reads a (type, value) pair from `statement` at `column`. Rows someone edited by
// hand into a shape we do not write are skipped rather than guessed at.
std::optional<SettingsStore::Value> ReadValue(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_int(statement, column);
    const int storage = sqlite3_column_type(statement, column + 1);
    switch (type) {
    case kIntType:
        if (storage != SQLITE_INTEGER) {
            return std::nullopt;
        }
        {
            const sqlite3_int64 wide = sqlite3_column_int64(statement, column + 1);
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return SettingsStore::Value{std::in_place_type<int>, static_cast<int>(wide)};
        }
    case kFloatType:
        // SQLite has no NaN: binding one stores NULL, so NULL reads back as NaN.
        if (storage == SQLITE_NULL) {
            return SettingsStore::Value{std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN()};
        }
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
            return std::nullopt;
        }
        return SettingsStore::Value{std::in_place_type<float>,
                                    static_cast<float>(sqlite3_column_double(statement, column + 1))};
    case kStringType: {
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) {
            return std::nullopt;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(statement, column + 1));
        const int size = sqlite3_column_bytes(statement, column + 1);
        return SettingsStore::Value{std::in_place_type<std::string>,
                                    text != nullptr ? std::string(text, size) : ""};
    }
    default:
        return std::nullopt;
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Runs `sql` to completion, handing each row to `onRow`. Returns the SQLite code of
// the first failure, or SQLITE_OK.
int ForEachRow(sqlite3* database, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(database, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return code;
    }
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        if (onRow) {
            onRow(raw);
        }
    }
    sqlite3_finalize(raw);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

void Log(const std::string& message) { std::fprintf(stderr, "[store] %s\n", message.c_str()); }

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

bool AnySideFileExists(const std::string& base) {
    std::error_code error;
    for (const char* suffix : kSideSuffixes) {
        if (fs::exists(fs::symlink_status(base + suffix, error))) {
            return true;
        }
    }
    return false;
}

bool AnyExists(const std::string& base) {
    std::error_code error;
    return fs::exists(fs::symlink_status(base, error)) || AnySideFileExists(base);
}

// Picks `<path>.damaged-<time>`, adding a counter when a file was already moved aside
// in the same second, so an earlier copy is never overwritten.
std::string AsidePath(const std::string& path) {
    const std::string base = path + ".damaged-" + Timestamp();
    std::string candidate = base;
    for (int counter = 2; AnyExists(candidate); ++counter) {
        candidate = base + "-" + std::to_string(counter);
    }
    return candidate;
}

// A leftover journal or WAL must travel with its database: replayed onto a fresh file
// it would write the old pages into it.
void MoveSideFiles(const std::string& from, const std::string& to) {
    for (const char* suffix : kSideSuffixes) {
        const std::string side = from + suffix;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(side, error))) {
            continue;
        }
        fs::rename(side, to + suffix, error);
        if (error) {
            fs::remove(side, error);
        }
    }
}

// SQLite's own reason for a failed create often carries the errno of a later probe
// ("No such file or directory"); an unwritable folder is the usual cause, so name it.
std::string CreateFailureReason(const std::string& path, const std::string& sqliteReason) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        const int osError = errno;
        return "the folder " + folder.string() +
               " cannot be written: " + std::error_code(osError, std::generic_category()).message();
    }
    return sqliteReason;
}

std::string FallbackNote() { return "progress will not be saved this session."; }

std::string SystemMessage(int osError) { return std::error_code(osError, std::generic_category()).message(); }

// Why the profile at `path` cannot be written, or empty when it can. Asked before
// SQLite opens it, because SQLite quietly opens a read-only file read-only and fails
// only at the first write, and in a folder it cannot write it cannot keep a journal.
std::string WhyNotWritable(const std::string& path) {
    if (access(path.c_str(), W_OK) != 0) {
        return "the file cannot be written: " + SystemMessage(errno);
    }
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "its folder " + folder.string() + " cannot be written: " + SystemMessage(errno);
    }
    return {};
}

}  // namespace

struct SqliteSettingsStore::OpenAttempt {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    std::string path;
    DatabaseHandle database;
    StatementHandle upsertStatement;
    StatementHandle deleteStatement;
    StatementHandle deleteAllStatement;
    StatementHandle selectOneStatement;
    ValueMap values;
};

void SqliteSettingsStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close_v2(database); }

void SqliteSettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteSettingsStore::SqliteSettingsStore(OpenAttempt&& attempt, ProfileLock&& heldLock)
    : path(std::move(attempt.path)),
      lock(std::move(heldLock)),
      database(std::move(attempt.database)),
      upsertStatement(std::move(attempt.upsertStatement)),
      deleteStatement(std::move(attempt.deleteStatement)),
      deleteAllStatement(std::move(attempt.deleteAllStatement)),
      selectOneStatement(std::move(attempt.selectOneStatement)),
      cache(std::move(attempt.values)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

const std::string& SqliteSettingsStore::Path() const { return path; }

SqliteSettingsStore::OpenAttempt SqliteSettingsStore::TryOpen(const std::string& path, OpenMode mode) {
    OpenAttempt attempt;
    attempt.path = path;
    const auto fail = [&attempt](OpenFailure failure, std::string reason) {
        attempt.failure = failure;
        attempt.reason = std::move(reason);
        // Statements first, then the connection, so the file is closed before anyone
        // renames it.
        attempt.upsertStatement.reset();
        attempt.deleteStatement.reset();
        attempt.deleteAllStatement.reset();
        attempt.selectOneStatement.reset();
        attempt.database.reset();
        attempt.values.clear();
    };
    const bool isWriting = mode == OpenMode::ReadWrite || mode == OpenMode::Create;

    sqlite3* raw = nullptr;
    int flags = isWriting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (mode == OpenMode::Create) {
        flags |= SQLITE_OPEN_CREATE;
    }
    std::string name = path;
    if (mode == OpenMode::Immutable) {
        // The main file as it is: no locks, no journal, nothing created beside it.
        char* uri = sqlite3_mprintf("file:%s?immutable=1", path.c_str());
        name = uri != nullptr ? uri : "";
        sqlite3_free(uri);
        flags |= SQLITE_OPEN_URI;
    }
    int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    attempt.database.reset(raw);
    sqlite3* db = raw;
    if (code != SQLITE_OK) {
        fail(Classify(code), Describe(db, code));
        return attempt;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing the last connection would checkpoint a WAL into the main file and delete
    // it; a file we end up rejecting must be moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string firstProblem;
    code = ForEachRow(db, "PRAGMA quick_check", [&firstProblem](sqlite3_stmt* row) {
        if (firstProblem.empty()) {
            firstProblem = ColumnText(row, 0);
        }
    });
    if (code != SQLITE_OK) {
        fail(Classify(code), Describe(db, code));
        return attempt;
    }
    if (firstProblem != "ok") {
        fail(OpenFailure::Damaged, "integrity check failed: " + firstProblem);
        return attempt;
    }
    if (isWriting && sqlite3_db_readonly(db, "main") == 1) {
        fail(OpenFailure::NotWritable, "the file is read-only");
        return attempt;
    }

    std::vector<std::pair<std::string, int>> columns;
    code = ForEachRow(db, "PRAGMA table_info(settings)", [&columns](sqlite3_stmt* row) {
        columns.emplace_back(ColumnText(row, 1), sqlite3_column_int(row, 5));
    });
    if (code != SQLITE_OK) {
        fail(Classify(code), Describe(db, code));
        return attempt;
    }
    const bool isTableMissing = columns.empty();
    if (isTableMissing) {
        int objectCount = 0;
        code = ForEachRow(db, "SELECT count(*) FROM sqlite_schema",
                          [&objectCount](sqlite3_stmt* row) { objectCount = sqlite3_column_int(row, 0); });
        if (code != SQLITE_OK) {
            fail(Classify(code), Describe(db, code));
            return attempt;
        }
        // An empty database (a zero-length file included) simply becomes a profile.
        if (objectCount > 0) {
            fail(OpenFailure::Damaged, "it is a database of something else, with no settings table");
            return attempt;
        }
    } else {
        const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"type", 0}, {"value", 0}};
        if (columns != expected) {
            fail(OpenFailure::Damaged, "its settings table has unexpected columns");
            return attempt;
        }
    }

    if (isWriting) {
        // WAL makes a commit one appended, synced frame; where the file system cannot
        // share memory for it, SQLite stays in rollback mode, which is just as safe.
        code = ForEachRow(db, "PRAGMA journal_mode = WAL", nullptr);
        if (code == SQLITE_OK) {
            code = ForEachRow(db, "PRAGMA synchronous = FULL", nullptr);
        }
        if (code == SQLITE_OK && isTableMissing) {
            code = ForEachRow(db, kCreateTableSql, nullptr);
        }
        if (code != SQLITE_OK) {
            fail(Classify(code), Describe(db, code));
            return attempt;
        }

        const std::pair<const char*, StatementHandle*> statements[] = {
            {kUpsertSql, &attempt.upsertStatement},
            {kDeleteSql, &attempt.deleteStatement},
            {kDeleteAllSql, &attempt.deleteAllStatement},
            {kSelectOneSql, &attempt.selectOneStatement},
        };
        for (const auto& [sql, handle] : statements) {
            sqlite3_stmt* statement = nullptr;
            code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
            handle->reset(statement);
            if (code != SQLITE_OK) {
                fail(Classify(code), Describe(db, code));
                return attempt;
            }
        }
    }

    if (!isTableMissing) {
        code = ForEachRow(db, kSelectAllSql, [&attempt](sqlite3_stmt* row) {
            if (auto value = ReadValue(row, 1)) {
                attempt.values.insert_or_assign(ColumnText(row, 0), std::move(*value));
            } else {
                Log("Ignoring setting '" + ColumnText(row, 0) + "' in " + attempt.path +
                    ": its stored value is malformed.");
            }
        });
        if (code != SQLITE_OK) {
            fail(Classify(code), Describe(db, code));
            return attempt;
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, isWriting ? 0 : 1, nullptr);
    return attempt;
}

StoreOpenResult SqliteSettingsStore::Open(const std::string& path) {
    StoreOpenResult result;
    try {
        OpenInto(path, result);
    } catch (const std::exception& exception) {
        result.messages.push_back("Profile " + path + " could not be opened (" + exception.what() + "); " +
                                  FallbackNote());
        result.store.reset();
    } catch (...) {
        result.messages.push_back("Profile " + path + " could not be opened; " + FallbackNote());
        result.store.reset();
    }
    if (!result.store) {
        result.store = std::make_unique<MemorySettingsStore>();
        result.isPersistent = false;
    }
    for (const std::string& message : result.messages) {
        Log(message);
    }
    return result;
}

// Leaves result.store empty when play has to continue on an empty in-memory profile;
// the caller puts one in.
void SqliteSettingsStore::OpenInto(const std::string& path, StoreOpenResult& result) {
    if (path.empty()) {
        result.messages.push_back("No location for the profile was found; " + FallbackNote());
        return;
    }
    const fs::path filePath(path);
    std::error_code error;
    const fs::file_status linkStatus = fs::symlink_status(filePath, error);
    if (fs::is_symlink(linkStatus) && !fs::exists(fs::status(filePath, error))) {
        // Most likely a profile kept on a drive that is not mounted: creating a fresh
        // file there, or in its place, would hide the real one.
        const fs::path target = fs::read_symlink(filePath, error);
        result.messages.push_back("Profile " + path + " is a link to " + target.string() +
                                  ", which does not exist; the link was left alone and " + FallbackNote());
        return;
    }
    if (filePath.has_parent_path()) {
        fs::create_directories(filePath.parent_path(), error);
        if (error) {
            result.messages.push_back("The profile folder " + filePath.parent_path().string() +
                                      " could not be created (" + error.message() + "); " + FallbackNote());
            return;
        }
    }
    const fs::file_status status = fs::status(filePath, error);
    if (status.type() == fs::file_type::none) {
        result.messages.push_back("Profile " + path + " could not be reached (" + error.message() + "); " +
                                  FallbackNote());
        return;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        result.messages.push_back("Profile " + path + " is not a file; " + FallbackNote());
        return;
    }

    // Taken before anything else touches the file, so a second copy never moves aside
    // or replaces the profile the first copy is playing on.
    ProfileLock lock = ProfileLock::Acquire(path);
    if (lock.state() == ProfileLock::State::HeldByOther) {
        if (fs::exists(status)) {
            LoadCopy(
                path,
                "is in use by another copy of the game: this copy plays on a temporary copy of it, and " +
                    FallbackNote(),
                result);
        } else {
            result.messages.push_back("Profile " + path + " is in use by another copy of the game; " +
                                      FallbackNote());
        }
        return;
    }

    if (fs::exists(status)) {
        OpenExisting(path, lock, result);
        return;
    }

    if (!lock.isHeld()) {
        result.messages.push_back("Profile " + path + " could not be created (" +
                                  CreateFailureReason(path, lock.reason()) + "); " + FallbackNote());
        return;
    }
    if (AnySideFileExists(path)) {
        const std::string aside = AsidePath(path);
        MoveSideFiles(path, aside);
        result.messages.push_back("Leftover journal files of the missing profile " + path +
                                  " were moved to " + aside + "-*.");
    }
    OpenAttempt fresh = TryOpen(path, OpenMode::Create);
    if (fresh.failure != OpenFailure::None) {
        result.messages.push_back("Profile " + path + " could not be created (" +
                                  CreateFailureReason(path, fresh.reason) + "); " + FallbackNote());
        return;
    }
    result.store.reset(new SqliteSettingsStore(std::move(fresh), std::move(lock)));
    result.isPersistent = true;
}

void SqliteSettingsStore::OpenExisting(const std::string& path, ProfileLock& lock, StoreOpenResult& result) {
    if (access(path.c_str(), R_OK) != 0) {
        result.messages.push_back("Profile " + path + " cannot be read (" + SystemMessage(errno) +
                                  "); it was left untouched and " + FallbackNote());
        return;
    }
    std::string notWritable = WhyNotWritable(path);
    if (notWritable.empty() && !lock.isHeld()) {
        notWritable = "no lock could be taken on it: " + lock.reason();
    }
    if (!notWritable.empty()) {
        LoadCopy(path,
                 "is read-only (" + notWritable +
                     "): your progress was loaded but will not be saved this session.",
                 result);
        return;
    }

    OpenAttempt attempt = TryOpen(path, OpenMode::ReadWrite);
    switch (attempt.failure) {
    case OpenFailure::None:
        result.store.reset(new SqliteSettingsStore(std::move(attempt), std::move(lock)));
        result.isPersistent = true;
        return;
    case OpenFailure::InUse:
        result.messages.push_back("Profile " + path + " is in use by another copy of the game (" +
                                  attempt.reason + "); " + FallbackNote());
        return;
    case OpenFailure::NotWritable:
        LoadCopy(path,
                 "is read-only (" + attempt.reason +
                     "): your progress was loaded but will not be saved this session.",
                 result);
        return;
    case OpenFailure::Unavailable:
        result.messages.push_back("Profile " + path + " could not be opened (" + attempt.reason +
                                  "); it was left untouched and " + FallbackNote());
        return;
    case OpenFailure::Damaged:
        ReplaceDamaged(path, attempt.reason, lock, result);
        return;
    }
}

// Reads a profile this copy may not write into memory, leaving the file as it is. A
// copy that turns out damaged is left alone too: without write access there is no
// fresh profile to put in its place.
void SqliteSettingsStore::LoadCopy(const std::string& path, const std::string& message,
                                   StoreOpenResult& result) {
    // Without a WAL beside it the main file holds everything, and reading it as an
    // unchanging file creates nothing next to it; a plain read-only connection would
    // leave a -wal and a -shm behind. A WAL that is there (another copy is playing, or
    // the last one was killed) may hold the newest progress, so it is read through.
    std::error_code error;
    const bool hasWal = fs::exists(fs::symlink_status(path + "-wal", error));
    OpenAttempt copy = TryOpen(path, hasWal ? OpenMode::ReadOnly : OpenMode::Immutable);
    if (hasWal && (copy.failure == OpenFailure::NotWritable || copy.failure == OpenFailure::Unavailable)) {
        OpenAttempt frozen = TryOpen(path, OpenMode::Immutable);
        if (frozen.failure == OpenFailure::None) {
            copy = std::move(frozen);
        }
    }
    if (copy.failure != OpenFailure::None) {
        result.messages.push_back("Profile " + path + " could not be read (" + copy.reason +
                                  "); it was left untouched and " + FallbackNote());
        return;
    }
    result.messages.push_back("Profile " + path + " " + message);
    result.store = std::make_unique<MemorySettingsStore>(std::move(copy.values));
    result.isPersistent = false;
}

void SqliteSettingsStore::ReplaceDamaged(const std::string& path, const std::string& reason,
                                         ProfileLock& lock, StoreOpenResult& result) {
    const std::string aside = AsidePath(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        result.messages.push_back("Profile " + path + " could not be read (" + reason +
                                  ") and could not be moved to " + aside + " (" + error.message() + "); " +
                                  FallbackNote());
        return;
    }
    MoveSideFiles(path, aside);
    OpenAttempt fresh = TryOpen(path, OpenMode::Create);
    if (fresh.failure != OpenFailure::None) {
        result.messages.push_back("Profile " + path + " could not be read (" + reason +
                                  "); it was moved to " + aside +
                                  ", but a fresh profile could not be created (" +
                                  CreateFailureReason(path, fresh.reason) + "), so " + FallbackNote());
        return;
    }
    result.messages.push_back("Profile " + path + " could not be read (" + reason + "); it was moved to " +
                              aside + " and a fresh profile was started.");
    result.store.reset(new SqliteSettingsStore(std::move(fresh), std::move(lock)));
    result.isPersistent = true;
}

const SettingsStore::Value* SqliteSettingsStore::FindValue(const std::string& key) const {
    const auto found = cache.find(key);
    return found != cache.end() ? &found->second : nullptr;
}

bool SqliteSettingsStore::Run(sqlite3_stmt* statement, const char* action, const std::string& key) {
    const int code = sqlite3_step(statement);
    // Read the reason before reset() can replace it.
    const std::string reason = code == SQLITE_DONE ? std::string() : Describe(database.get(), code);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) {
        return true;
    }
    Log(std::string("Could not ") + action + (key.empty() ? std::string() : " '" + key + "'") + " in " +
        path + ": " + reason);
    // An I/O error can leave a transaction open; end it so the next write starts clean.
    if (sqlite3_get_autocommit(database.get()) == 0) {
        sqlite3_exec(database.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return false;
}

bool SqliteSettingsStore::Exec(const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(database.get(), sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) {
        return true;
    }
    std::string reason = message != nullptr ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    if (const int osError = sqlite3_system_errno(database.get()); osError != 0) {
        reason += ": " + SystemMessage(osError);
    }
    Log(std::string("Could not save settings together (") + sql + ") in " + path + ": " + reason);
    if (sqlite3_get_autocommit(database.get()) == 0) {
        sqlite3_exec(database.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return false;
}

bool SqliteSettingsStore::RunChange(const Change& change) {
    const std::string& key = change.key;
    if (!change.value) {
        sqlite3_stmt* statement = deleteStatement.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Run(statement, "delete setting", key);
    }
    const Value& value = *change.value;
    sqlite3_stmt* statement = upsertStatement.get();
    // Bound statically: the strings outlive the step, and Run() clears the bindings.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        if (std::isnan(*real)) {
            sqlite3_bind_null(statement, 3);
        } else {
            sqlite3_bind_double(statement, 3, *real);
        }
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Run(statement, "save setting", key);
}

bool SqliteSettingsStore::ApplyChanges(std::span<const Change> changes, bool isErasingAll) {
    // Writes that change nothing are left out, so the file is only touched when it must be.
    std::vector<const Change*> effective;
    effective.reserve(changes.size());
    for (const Change& change : changes) {
        const auto cached = cache.find(change.key);
        const bool isStored = !isErasingAll && cached != cache.end();
        if (change.value ? isStored && SameValue(cached->second, *change.value) : !isStored) {
            continue;
        }
        effective.push_back(&change);
    }
    if (effective.empty() && !isErasingAll) {
        return true;
    }

    // One statement is its own transaction; several are wrapped in one.
    const bool isGrouped = effective.size() + (isErasingAll ? 1 : 0) > 1;
    bool isDone = !isGrouped || Exec("BEGIN IMMEDIATE");
    if (isDone && isErasingAll) {
        isDone = Run(deleteAllStatement.get(), "delete all settings", "");
    }
    for (const Change* change : effective) {
        if (!isDone) {
            break;
        }
        isDone = RunChange(*change);
    }
    if (isDone && isGrouped) {
        isDone = Exec("COMMIT");
    }

    if (isDone) {
        if (isErasingAll) {
            cache.clear();
        }
        for (const Change* change : effective) {
            if (change->value) {
                cache.insert_or_assign(change->key, *change->value);
            } else {
                cache.erase(change->key);
            }
        }
        return true;
    }
    if (isErasingAll) {
        ReloadAll();
    } else {
        for (const Change* change : effective) {
            ResyncKey(change->key);
        }
    }
    return false;
}

void SqliteSettingsStore::ReloadAll() {
    ValueMap reloaded;
    const int code = ForEachRow(database.get(), kSelectAllSql, [&reloaded](sqlite3_stmt* row) {
        if (auto value = ReadValue(row, 1)) {
            reloaded.insert_or_assign(ColumnText(row, 0), std::move(*value));
        }
    });
    if (code == SQLITE_OK) {
        cache = std::move(reloaded);
    }
}

// After a failed write the database rolled back, so the cache normally is already
// right; reading the row back covers a failure in the middle of a commit, where only
// the file knows which way it went.
void SqliteSettingsStore::ResyncKey(const std::string& key) {
    sqlite3_stmt* statement = selectOneStatement.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        if (auto value = ReadValue(statement, 0)) {
            cache.insert_or_assign(key, std::move(*value));
        } else {
            cache.erase(key);
        }
    } else if (code == SQLITE_DONE) {
        cache.erase(key);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void SqliteSettingsStore::VisitValues(
    const std::function<void(const std::string&, const Value&)>& visit) const {
    for (const auto& [key, value] : cache) visit(key, value);
}

}  // namespace engine
