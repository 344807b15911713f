#pragma once
// Firebase Analytics stand-in: events by name, with an ordered list of parameters (string or
// double values), and the collection switch. Each event becomes a trace record
// {"kind": "event", "service": "firebase", "name": ..., "params": {...}}, a row in the analytics
// file and a log line, so a run's analytics can be read back and checked by scenarios. With
// collection switched off (FirebaseApp::SetAnalyticsCollectionEnabled) nothing is recorded.
// Main thread.
#include "engine/core/World.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

struct FirebaseParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class FirebaseAnalytics {
public:
    static constexpr std::string_view kService = "firebase";

    static void LogEvent(engine::World& world, std::string_view name);
    static void LogEvent(engine::World& world, std::string_view name,
                         const std::vector<FirebaseParameter>& parameters);
    static bool AnalyticsCollectionEnabled(engine::World& world);
};

} // namespace sdk
