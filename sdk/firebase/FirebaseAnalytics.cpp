#include "sdk/firebase/FirebaseAnalytics.h"

#include "engine/core/Log.h"
#include "engine/trace/Trace.h"

#include <string>

namespace sdk {

void FirebaseAnalytics::LogEvent(engine::World& world, std::string_view name) {
    engine::log::info("Firebase Analytics event: " + std::string(name));
    world.system<engine::Trace>().record(
        "event", {{"service", "firebase"}, {"name", name}, {"params", engine::Json::object()}});
}

} // namespace sdk
