#pragma once
// The engine's log: plain lines with a level, a sink that can be replaced (the runner's trace,
// tests), and one switch that silences everything, which release builds of the ad layer use.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace log {
void write(LogLevel level, std::string_view text);
inline void info(std::string_view text) {
    write(LogLevel::Info, text);
}
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text);
}

// All output off (true) or on; while off nothing reaches any sink.
void setEnabled(bool enabled);
bool enabled();

// Adds a sink beside the standard-error one; returns an id for removeSink.
int addSink(LogSink sink);
void removeSink(int id);
// The standard-error sink is on by default; tests and the headless runner may turn it off.
void setStderr(bool on);
const char* levelName(LogLevel level);
} // namespace log

} // namespace engine
