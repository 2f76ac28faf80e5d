#pragma once

#include <cstdio>
#include <string>

#include "platform/AnalyticsService.hpp"

namespace platform {

// Appends one line per event ("2026-12-23T15:46:30Z<TAB>Level_001") to a local file.
// An unwritable file turns logging off with one message; the game goes on.
class EventLogAnalytics : public AnalyticsService {
public:
    explicit EventLogAnalytics(std::string path);
    ~EventLogAnalytics() override;
    EventLogAnalytics(const EventLogAnalytics&) = delete;
    EventLogAnalytics& operator=(const EventLogAnalytics&) = delete;

    bool IsReady() const override { return file_ != nullptr; }
    void LogEvent(const std::string& eventName) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace platform
