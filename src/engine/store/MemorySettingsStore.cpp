/*
 * Serves settings from a hash map: lookups return pointers into it, and changes are applied in
 * place.
 */
#include "engine/store/MemorySettingsStore.hpp"

namespace engine {

const SettingsStore::Value* MemorySettingsStore::FindValue(const std::string& key) const {
    const auto found = values.find(key);
    return found != values.end() ? &found->second : nullptr;
}

bool MemorySettingsStore::ApplyChanges(std::span<const Change> changes, bool isErasingAll) {
    // Erasing comes first, so values written after a DeleteAll in the same batch survive.
    if (isErasingAll) {
        values.clear();
    }
    for (const Change& change : changes) {
        if (change.value) {
            values.insert_or_assign(change.key, *change.value);
        } else {
            // Erasing an absent key does nothing.
            values.erase(change.key);
        }
    }
    return true;
}

void MemorySettingsStore::VisitValues(
    const std::function<void(const std::string&, const Value&)>& visit) const {
    for (const auto& [key, value] : values) visit(key, value);
}

}  // namespace engine
