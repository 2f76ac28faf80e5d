#pragma once

#include <string>

namespace platform {

// Where named analytics events go. The desktop build appends them to a local log.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual bool IsReady() const = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
};

}  // namespace platform
