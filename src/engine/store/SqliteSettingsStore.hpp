#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/store/SettingsStore.hpp"
#include "engine/store/StoreOpenResult.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Settings in one SQLite table (key, type, value). Every write is a single statement in
// autocommit mode, so it is its own transaction and is on disk (WAL, synchronous=FULL)
// before the call returns: killing the process right after a Set loses nothing.
// Reads are served from a cache loaded at open; the cache changes only after the
// database accepted the write, so it always shows what is on disk.
// A failed write (disk full, read-only medium, locked by another process) is logged to
// stderr and leaves the previous value in place; it never throws.
class SqliteSettingsStore : public SettingsStore {
public:
    // Opens or creates the profile at `path`, creating its folders. A damaged,
    // unreadable or foreign file is moved aside to `<path>.damaged-<YYYYMMDD-HHMMSS>`
    // (with its -wal/-shm/-journal files) and a fresh profile is started; when no file
    // can be used at all the result holds a MemorySettingsStore. Never throws; every
    // message is also written to stderr.
    static StoreOpenResult Open(const std::string& path);

    ~SqliteSettingsStore() override;

    const std::string& Path() const;

protected:
    const Value* FindValue(const std::string& key) const override;
    void StoreValue(const std::string& key, Value value) override;
    void EraseValue(const std::string& key) override;
    void EraseAllValues() override;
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

    struct OpenAttempt;
    static OpenAttempt TryOpen(const std::string& path, bool isCreating);
    static void OpenInto(const std::string& path, StoreOpenResult& result);

    explicit SqliteSettingsStore(OpenAttempt&& attempt);

    bool Run(sqlite3_stmt* statement, const char* action, const std::string& key);
    void ResyncKey(const std::string& key);

    std::string path;
    // Declared before the statements so it is closed after they are finalized.
    DatabaseHandle database;
    StatementHandle upsertStatement;
    StatementHandle deleteStatement;
    StatementHandle deleteAllStatement;
    StatementHandle selectOneStatement;
    ValueMap cache;
};

}  // namespace engine
