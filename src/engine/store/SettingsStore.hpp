#pragma once

#include <functional>
#include <string>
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
    // keeps the one its race started from).
    std::vector<std::pair<std::string, Value>> Entries() const;

protected:
    // nullptr when the key is absent. The pointer is valid until the next write.
    virtual const Value* FindValue(const std::string& key) const = 0;
    virtual void StoreValue(const std::string& key, Value value) = 0;
    virtual void EraseValue(const std::string& key) = 0;
    virtual void EraseAllValues() = 0;
    virtual void VisitValues(const std::function<void(const std::string&, const Value&)>& visit) const = 0;
};

}  // namespace engine
