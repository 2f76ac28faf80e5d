/*
 * Gives typed access to a key-value back end and groups writes into batches. Getters go through
 * Lookup and setters through Write; both check pending.depth to choose between the held-back
 * changes and the back end. Nested batches share the one pending record, and only the outermost
 * Commit passes it to ApplyChanges.
 */
#include "engine/store/SettingsStore.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

SettingsStore::~SettingsStore() = default;

// isOutermost is worked out before the body raises the depth, so only the first open batch sees 0.
SettingsStore::Batch::Batch(SettingsStore& owner) : store(&owner), isOutermost(owner.pending.depth == 0) {
    ++store->pending.depth;
}

SettingsStore::Batch::~Batch() {
    if (!committed) {
        if (!isOutermost) {
            // The outer batch cannot know which of its writes belonged to this one.
            store->pending.isAbandoned = true;
        }
        --store->pending.depth;
        // Giving up the outermost batch discards the held-back writes and flags; the back end was
        // never touched.
        if (isOutermost) {
            store->pending = Pending{};
        }
    }
}

bool SettingsStore::Batch::Commit() {
    if (committed) {
        return *committed;
    }
    // The depth drops here, and setting committed keeps the destructor from lowering it again.
    --store->pending.depth;
    if (!isOutermost) {
        committed = !store->pending.isAbandoned;
        return *committed;
    }
    committed = store->CommitPending();
    return *committed;
}

bool SettingsStore::CommitPending() {
    Pending batch = std::move(pending);
    // Moving copies the plain flags without clearing them, so without this reset an abandoned
    // batch would make the next one fail too.
    pending = Pending{};
    if (batch.isAbandoned) {
        std::fprintf(stderr, "[store] A batch of settings was given up part-way; none of it was saved.\n");
        isLastWriteOk = false;
        return false;
    }
    // An empty batch succeeds without calling the back end.
    if (batch.changes.empty() && !batch.isErasingAll) {
        isLastWriteOk = true;
        return true;
    }
    isLastWriteOk = ApplyChanges(batch.changes, batch.isErasingAll);
    return isLastWriteOk;
}

// The newest layer wins: a held-back change first, then a pending erase of everything, then the
// back end. A held-back removal has an empty value and reads as absent, even if the back end still
// holds the key.
const SettingsStore::Value* SettingsStore::Lookup(const std::string& key) const {
    if (pending.depth > 0) {
        const auto found = pending.indexOf.find(key);
        if (found != pending.indexOf.end()) {
            const std::optional<Value>& value = pending.changes[found->second].value;
            return value ? &*value : nullptr;
        }
        if (pending.isErasingAll) {
            return nullptr;
        }
    }
    return FindValue(key);
}

void SettingsStore::Write(const std::string& key, std::optional<Value> value) {
    if (pending.depth == 0) {
        const Change change{key, std::move(value)};
        isLastWriteOk = ApplyChanges(std::span<const Change>(&change, 1), false);
        return;
    }
    // Each key gets one slot, as ApplyChanges requires. Writing "Coin" as 5 and then 3 leaves a
    // single change with 3, in its first position.
    const auto [found, isNew] = pending.indexOf.try_emplace(key, pending.changes.size());
    if (isNew) {
        pending.changes.push_back(Change{key, std::move(value)});
    } else {
        pending.changes[found->second].value = std::move(value);
    }
}

namespace {

template <typename T>
T ReadAs(const SettingsStore::Value* value, const T& defaultValue) {
    if (value == nullptr) {
        return defaultValue;
    }
    // There is no conversion between types: an int read with GetFloat gives the default.
    const T* typed = std::get_if<T>(value);
    return typed != nullptr ? *typed : defaultValue;
}

}  // namespace

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    return ReadAs(Lookup(key), defaultValue);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    Write(key, Value{std::in_place_type<int>, value});
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    return ReadAs(Lookup(key), defaultValue);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    Write(key, Value{std::in_place_type<float>, value});
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return ReadAs(Lookup(key), defaultValue);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Value{std::in_place_type<std::string>, value});
}

bool SettingsStore::HasKey(const std::string& key) const { return Lookup(key) != nullptr; }

void SettingsStore::DeleteKey(const std::string& key) { Write(key, std::nullopt); }

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::Entries() const {
    std::vector<std::pair<std::string, Value>> entries;
    // Reads the back end directly, bypassing held-back changes, and sorts afterwards because
    // visiting order is not fixed.
    VisitValues([&entries](const std::string& key, const Value& value) { entries.emplace_back(key, value); });
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

void SettingsStore::DeleteAll() {
    if (pending.depth == 0) {
        isLastWriteOk = ApplyChanges({}, true);
        return;
    }
    // Earlier held-back writes would be erased anyway, so they are dropped; later ones are applied
    // after the erase. Setting A, calling DeleteAll and setting B leaves only B after the commit.
    pending.changes.clear();
    pending.indexOf.clear();
    pending.isErasingAll = true;
}

}  // namespace engine
