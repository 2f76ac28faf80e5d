#pragma once

#include <string>
#include <vector>

#include "platform/AnalyticsService.hpp"

namespace platform {

// Keeps events in memory: headless runs and tests read them back.
class MemoryAnalytics : public AnalyticsService {
public:
    std::vector<std::string> events;

    bool IsReady() const override { return true; }
    void LogEvent(const std::string& eventName) override { events.push_back(eventName); }
};

}  // namespace platform
