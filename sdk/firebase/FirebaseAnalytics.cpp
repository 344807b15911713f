/*
 * Turns an event's name and typed parameters into a JSON object for the Reporter, unless
 * FirebaseApp has collection switched off.
 */
#include "sdk/firebase/FirebaseAnalytics.h"

#include "engine/core/Log.h"
#include "sdk/core/Reporting.h"
#include "sdk/firebase/FirebaseApp.h"

#include <string>

namespace sdk {
void FirebaseAnalytics::LogEvent(engine::World& world, std::string_view name) {
    LogEvent(world, name, {});
}

void FirebaseAnalytics::LogEvent(engine::World& world, std::string_view name,
                                 const std::vector<FirebaseParameter>& parameters) {
    if (!AnalyticsCollectionEnabled(world)) return;
    // An explicit object, so an event without parameters is reported as {} and not null.
    Params params = Params::object();
    // Strings stay strings and doubles numbers; a repeated name keeps the last value.
    for (const FirebaseParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    engine::log::info("Firebase Analytics event: " + std::string(name));
    world.system<Reporter>().event(kService, name, params);
}

bool FirebaseAnalytics::AnalyticsCollectionEnabled(engine::World& world) {
    return FirebaseApp::of(world).AnalyticsCollectionEnabled();
}

} // namespace sdk
