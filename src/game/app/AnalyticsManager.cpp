/*
 * Forwards event names to the platform's analytics service and drops them when none is set.
 */
#include "game/app/AnalyticsManager.hpp"

#include <cstdio>

#include "platform/AnalyticsService.hpp"

namespace game {

void AnalyticsManager::Awake() {
    Publish();
    Init();
}

void AnalyticsManager::Init() { isReady = service != nullptr && service->IsReady(); }

void AnalyticsManager::LogEvent(const std::string& eventName) {
    if (service == nullptr) return;
    service->LogEvent(eventName);
}

// Level 7 is logged as "Level_007"; the second argument has no effect on the name.
void AnalyticsManager::LogLevel(int level, int) { LogEvent("Level_" + GetLevel(level)); }

std::string AnalyticsManager::GetLevel(int level) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", level);
    return buf;
}

}  // namespace game
