#include "engine/store/MemorySettingsStore.hpp"

#include <utility>

namespace engine {

const SettingsStore::Value* MemorySettingsStore::FindValue(const std::string& key) const {
    const auto found = values.find(key);
    return found != values.end() ? &found->second : nullptr;
}

void MemorySettingsStore::StoreValue(const std::string& key, Value value) {
    values.insert_or_assign(key, std::move(value));
}

void MemorySettingsStore::EraseValue(const std::string& key) { values.erase(key); }

void MemorySettingsStore::EraseAllValues() { values.clear(); }

void MemorySettingsStore::VisitValues(
    const std::function<void(const std::string&, const Value&)>& visit) const {
    for (const auto& [key, value] : values) visit(key, value);
}

}  // namespace engine
