/*
 * Drops log lines below the current level and hands the rest to a replaceable sink, or to stderr
 * when none is set. Level and sink share one process-wide config.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
struct LogConfig {
    LogLevel level = LogLevel::Info;
    Log::Sink sink;
};
LogConfig& Config() {
    static LogConfig config;
    return config;
}
}  // namespace

void Log::Write(LogLevel lvl, std::string_view line) {
    LogConfig& cfg = Config();
    if (lvl < cfg.level) return;
    if (cfg.sink) {
        cfg.sink(lvl, line);
        return;
    }
    static const char* const names[] = {"debug", "info", "warning", "error"};
    // A string_view need not end in a null, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(lvl)], static_cast<int>(line.size()),
                 line.data());
}

void Log::SetLevel(LogLevel lvl) { Config().level = lvl; }
LogLevel Log::level() { return Config().level; }
void Log::SetSink(Sink sink) { Config().sink = std::move(sink); }

}  // namespace engine
