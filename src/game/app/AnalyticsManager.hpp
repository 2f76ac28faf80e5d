#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace platform {
class AnalyticsService;
}

namespace game {

// Sends the game's named analytics events to the platform's analytics service.
class AnalyticsManager : public engine::Component, public engine::Published<AnalyticsManager> {
public:
    platform::AnalyticsService* service = nullptr;
    bool isReady = false;

    void Awake() override;
    void Init();
    void LogEvent(const std::string& eventName);
    void LogLevel(int level, int mode);
    // Level numbers inside event names: three digits, zero padded (7 -> "007").
    static std::string GetLevel(int level);
};

}  // namespace game
