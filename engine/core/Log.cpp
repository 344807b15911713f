/*
 * Filters log lines, prints them to standard error and passes them to the registered sinks. The
 * switches, the sink list and the id counter sit in one shared state, and a single mutex guards
 * every access to it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine::log {
namespace {
struct State {
    std::mutex mutex;
    bool enabled = true;
    bool verbose = false;
    bool toStderr = true;
    int nextId = 1;
    std::vector<std::pair<int, LogSink>> sinks;
};
State& state() {
    static State s;
    return s;
}
} // namespace

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void write(LogLevel level, std::string_view text, LogSource source) {
    State& s = state();
    std::vector<std::pair<int, LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        const bool platformReport = source == LogSource::Platform && level != LogLevel::Info;
        if (!s.enabled && !s.verbose && !platformReport) return;
        // A string_view need not end in a null character, so its length is passed to the format.
        if (s.toStderr)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
        // Since write works from a copy, a sink removed by another thread meanwhile may still
        // receive this line; whatever it captures must outlive that call.
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that a sink may log again without deadlocking.
    for (auto& [id, sink] : sinks)
        sink(level, text);
}

void setEnabled(bool on) {
    std::lock_guard lock(state().mutex);
    state().enabled = on;
}

bool enabled() {
    std::lock_guard lock(state().mutex);
    return state().enabled;
}

void setVerbose(bool verbose) {
    std::lock_guard lock(state().mutex);
    state().verbose = verbose;
}

int addSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    // Ids count up from 1 and are not reused, so removing an old id twice cannot take out a later
    // sink.
    int id = state().nextId++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    std::lock_guard lock(state().mutex);
    std::erase_if(state().sinks, [id](auto& s) { return s.first == id; });
}

void setStderr(bool on) {
    std::lock_guard lock(state().mutex);
    state().toStderr = on;
}

} // namespace engine::log
