#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// The developer log: plain diagnostic lines that never drive behaviour.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    static void SetLevel(LogLevel level);
    static LogLevel level();
    // Replaces the stderr writer (tests capture lines); an empty sink restores stderr.
    static void SetSink(Sink sink);
    static bool Enabled(LogLevel level) { return level >= Log::level(); }
};

}  // namespace engine
