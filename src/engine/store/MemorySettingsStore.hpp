#pragma once

#include <string>
#include <unordered_map>

#include "engine/store/SettingsStore.hpp"

namespace engine {

// Keeps everything in memory: for tests, and the last resort when no profile file
// can be written.
class MemorySettingsStore : public SettingsStore {
protected:
    const Value* FindValue(const std::string& key) const override;
    void StoreValue(const std::string& key, Value value) override;
    void EraseValue(const std::string& key) override;
    void EraseAllValues() override;
    void VisitValues(const std::function<void(const std::string&, const Value&)>& visit) const override;

private:
    std::unordered_map<std::string, Value> values;
};

}  // namespace engine
