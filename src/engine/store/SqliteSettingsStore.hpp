#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/store/ProfileLock.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/store/StoreOpenResult.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Settings in one SQLite table (key, type, value). Every write, and every batch of
// writes, is one transaction and is on disk (WAL, synchronous=FULL) before the call
// returns: killing the process right after a Set or a Commit loses nothing, and
// killing it during one leaves all of it or none.
// Reads are served from a cache loaded at open; the cache changes only after the
// database accepted the write, so it always shows what is on disk.
// A failed write (disk full, read-only medium, locked by another process) is logged to
// stderr and leaves the previous value in place; it never throws.
// The store holds the profile's ProfileLock for as long as it lives.
class SqliteSettingsStore : public SettingsStore {
public:
    // Opens or creates the profile at `path`, creating its folders. Only a damaged or
    // foreign file is moved aside, to `<path>.damaged-<YYYYMMDD-HHMMSS>` (with its
    // -wal/-shm/-journal files), and a fresh profile is started. A profile that can be
    // read but not written (a read-only file or folder, or one another copy of the game
    // is playing on) is loaded into a MemorySettingsStore and left exactly as it is; so
    // is one that cannot be read at all, or a link to a missing file, with an empty
    // profile in memory. Never throws; every message is also written to stderr.
    static StoreOpenResult Open(const std::string& path);

    ~SqliteSettingsStore() override;

    const std::string& Path() const;

protected:
    const Value* FindValue(const std::string& key) const override;
    bool ApplyChanges(std::span<const Change> changes, bool isErasingAll) override;
    void VisitValues(const std::function<void(const std::string&, const Value&)>& visit) const override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
    using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    using ValueMap = std::unordered_map<std::string, Value>;

    enum class OpenMode { ReadWrite, Create, ReadOnly, Immutable };
    struct OpenAttempt;
    static OpenAttempt TryOpen(const std::string& path, OpenMode mode);
    static void OpenInto(const std::string& path, StoreOpenResult& result);
    static void OpenExisting(const std::string& path, ProfileLock& lock, StoreOpenResult& result);
    static void LoadCopy(const std::string& path, const std::string& message, StoreOpenResult& result);
    static void ReplaceDamaged(const std::string& path, const std::string& reason, ProfileLock& lock,
                               StoreOpenResult& result);

    SqliteSettingsStore(OpenAttempt&& attempt, ProfileLock&& lock);

    bool Run(sqlite3_stmt* statement, const char* action, const std::string& key);
    bool RunChange(const Change& change);
    bool Exec(const char* sql);
    void ResyncKey(const std::string& key);
    void ReloadAll();

    std::string path;
    ProfileLock lock;
    // Declared before the statements so it is closed after they are finalized.
    DatabaseHandle database;
    StatementHandle upsertStatement;
    StatementHandle deleteStatement;
    StatementHandle deleteAllStatement;
    StatementHandle selectOneStatement;
    ValueMap cache;
};

}  // namespace engine
