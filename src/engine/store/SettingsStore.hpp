#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Published.hpp"

namespace engine {

// Typed key-value settings (profile, options, progress). A key holds one value of one
// type; reading it as another type yields the caller's default, so a renamed or
// retyped setting degrades to its default instead of a garbage value.
//
// The typed getters and setters are non-virtual on purpose: default arguments on
// virtual functions bind to the static type, and every back end should behave the
// same way for defaults and type mismatches anyway.
//
// Instance is the store the app opened at start-up (its owner publishes it); tests
// publish their own.
class SettingsStore : public Published<SettingsStore> {
public:
    using Value = std::variant<int, float, std::string>;

    // One game event that writes several keys (a level won, a purchase, a reward)
    // must never be saved by halves: a crash between two of its writes would leave,
    // say, the unlocked-level count ahead of the stars for good. Writes made while a
    // Batch is open are held back and land together when it commits, all of them or,
    // when the commit fails, none. Reads in the meantime see the held-back values.
    //
    //   SettingsStore::Batch batch(store);
    //   store.SetInt("Coin", coins - price);
    //   store.SetInt("Booster2", boosters + 1);
    //   if (!batch.Commit()) { /* nothing was bought */ }
    //
    // A batch opened while another is open joins it, and only the outermost one
    // commits; an inner batch given up without Commit makes the whole batch fail.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Gives the held-back writes up unless Commit ran.
        ~Batch();
        // True when the writes are in the store (for an inner batch: handed on to the
        // outer one). A second call returns the first call's answer.
        bool Commit();

    private:
        SettingsStore* store;
        bool isOutermost;
        std::optional<bool> committed;
    };

    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    virtual ~SettingsStore();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every key and its value, sorted by key: a copy of the whole profile (a replay
    // keeps the one its race started from). Writes of a batch still open are not in it.
    std::vector<std::pair<std::string, Value>> Entries() const;

    // False when the last write outside a batch, or the last batch, did not reach the
    // store. The value that was there stays readable either way.
    bool LastWriteSucceeded() const { return isLastWriteOk; }

protected:
    // One write: a value for `key`, or its removal when `value` is empty.
    struct Change {
        std::string key;
        std::optional<Value> value;
    };

    // nullptr when the key is absent. The pointer is valid until the next write.
    virtual const Value* FindValue(const std::string& key) const = 0;
    // Makes every change (after removing every key first, when `isErasingAll`) or
    // none of them. Returns whether they were made. A key may appear only once.
    virtual bool ApplyChanges(std::span<const Change> changes, bool isErasingAll) = 0;
    virtual void VisitValues(const std::function<void(const std::string&, const Value&)>& visit) const = 0;

private:
    struct Pending {
        int depth = 0;
        bool isErasingAll = false;
        bool isAbandoned = false;
        std::vector<Change> changes;
        std::unordered_map<std::string, std::size_t> indexOf;
    };

    const Value* Lookup(const std::string& key) const;
    void Write(const std::string& key, std::optional<Value> value);
    bool CommitPending();

    Pending pending;
    bool isLastWriteOk = true;
};

}  // namespace engine
