#include "engine/store/SettingsStore.hpp"

#include <algorithm>
#include <utility>

namespace engine {

SettingsStore::~SettingsStore() = default;

namespace {

template <typename T>
T ReadAs(const SettingsStore::Value* value, const T& defaultValue) {
    if (value == nullptr) {
        return defaultValue;
    }
    const T* typed = std::get_if<T>(value);
    return typed != nullptr ? *typed : defaultValue;
}

}  // namespace

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    return ReadAs(FindValue(key), defaultValue);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    StoreValue(key, Value{std::in_place_type<int>, value});
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    return ReadAs(FindValue(key), defaultValue);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    StoreValue(key, Value{std::in_place_type<float>, value});
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return ReadAs(FindValue(key), defaultValue);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    StoreValue(key, Value{std::in_place_type<std::string>, value});
}

bool SettingsStore::HasKey(const std::string& key) const { return FindValue(key) != nullptr; }

void SettingsStore::DeleteKey(const std::string& key) { EraseValue(key); }

void SettingsStore::DeleteAll() { EraseAllValues(); }

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::Entries() const {
    std::vector<std::pair<std::string, Value>> entries;
    VisitValues([&entries](const std::string& key, const Value& value) { entries.emplace_back(key, value); });
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

}  // namespace engine
