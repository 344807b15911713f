#pragma once
// The engine's log: plain lines with a level, a sink that can be replaced (the runner's trace,
// tests), and one switch for the game's own lines, which release builds of the ad layer turn
// off. The platform's warnings and errors (the engine's, the store's, the runner's, the
// services') are never silenced by it: a failing disk must be heard in any build.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Who wrote a line: the engine and the platform around the game, or the game's own code.
enum class LogSource { Platform, Game };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace log {
void write(LogLevel level, std::string_view text, LogSource source = LogSource::Platform);
inline void info(std::string_view text) {
    write(LogLevel::Info, text);
}
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text);
}

// The game's own lines.
namespace game {
inline void info(std::string_view text) {
    write(LogLevel::Info, text, LogSource::Game);
}
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text, LogSource::Game);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text, LogSource::Game);
}
} // namespace game

// The switch (on by default). Off, the game's lines and the platform's information lines
// reach no sink; the platform's warnings and errors still do.
void setEnabled(bool enabled);
bool enabled();
// Every line reaches the sinks whatever the switch says (the runner's --verbose).
void setVerbose(bool verbose);

// Adds a sink beside the standard-error one; returns an id for removeSink.
int addSink(LogSink sink);
void removeSink(int id);
// The standard-error sink is on by default; tests and the headless runner may turn it off.
void setStderr(bool on);
const char* levelName(LogLevel level);
} // namespace log

} // namespace engine
