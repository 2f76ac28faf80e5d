#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "engine/store/SettingsStore.hpp"

namespace engine {

// Keeps everything in memory: for tests, and the last resort when no profile file
// can be written. It can start from values read elsewhere (a profile that may be
// read but not written), so the player still sees their progress.
class MemorySettingsStore : public SettingsStore {
public:
    using ValueMap = std::unordered_map<std::string, Value>;

    MemorySettingsStore() = default;
    explicit MemorySettingsStore(ValueMap initial) : values(std::move(initial)) {}

protected:
    const Value* FindValue(const std::string& key) const override;
    bool ApplyChanges(std::span<const Change> changes, bool isErasingAll) override;
    void VisitValues(const std::function<void(const std::string&, const Value&)>& visit) const override;

private:
    ValueMap values;
};

}  // namespace engine
