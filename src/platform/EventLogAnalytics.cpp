/*
 * Opens the log once in append mode and writes one UTC-stamped line per event; if the file could
 * not be opened, later events are dropped silently.
 */
#include "platform/EventLogAnalytics.hpp"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"

namespace platform {

EventLogAnalytics::EventLogAnalytics(std::string path) : path_(std::move(path)) {
    // The error_code overload reports a failed directory creation without throwing, so the open
    // below decides whether logging works.
    std::error_code ec;
    const std::filesystem::path p(path_);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    file_ = std::fopen(path_.c_str(), "a");
    if (file_ == nullptr) engine::Log::Warning("analytics events are not recorded: cannot write " + path_);
}

EventLogAnalytics::~EventLogAnalytics() {
    if (file_ != nullptr) std::fclose(file_);
}

void EventLogAnalytics::LogEvent(const std::string& eventName) {
    if (file_ == nullptr) return;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(file_, "%s\t%s\n", stamp, eventName.c_str());
    // Flushed per event so that lines already logged survive a crash.
    std::fflush(file_);
}

}  // namespace platform
