#pragma once
// Firebase Analytics stand-in: gameplay events logged by name, without parameters. Each event
// becomes a trace record {"kind": "event", "service": "firebase", "name": ..., "params": {}}
// and a log line, so a run's analytics can be read back and checked by scenarios.
#include "engine/core/World.h"

#include <string_view>

namespace sdk {

class FirebaseAnalytics {
public:
    static void LogEvent(engine::World& world, std::string_view name);
};

} // namespace sdk
