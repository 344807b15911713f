/*
 * Passes a report on to the trace and, for events and ads, also to the analytics sink, through
 * references taken once in the constructor.
 */
#include "sdk/core/Reporting.h"

#include "engine/trace/Trace.h"
#include "sdk/core/AnalyticsSink.h"

namespace sdk {

Reporter::Reporter(engine::World& world)
    : trace_(world.system<engine::Trace>()), sink_(world.system<AnalyticsSink>()) {}

void Reporter::event(std::string_view service, std::string_view name, const Params& params) {
    Params members = {{"service", service}, {"name", name}};
    // Nested, so a parameter called "name" cannot clash with the event's own.
    members["params"] = params;
    trace_.record("event", std::move(members));
    sink_.write(service, name, params);
}

void Reporter::ad(std::string_view network, std::string_view format, std::string_view action,
                  std::string_view unit, const Params& extra) {
    Params members = {{"network", network}, {"format", format}, {"action", action}, {"unit", unit}};
    Params params = {{"format", format}, {"unit", unit}};
    // A key in extra that equals a fixed one, such as "unit", replaces its value. The row's params
    // omit network and action because they become its service and name.
    for (auto& [key, value] : extra.items()) {
        members[key] = value;
        params[key] = value;
    }
    trace_.record("ad", std::move(members));
    sink_.write(network, action, params);
}

void Reporter::toast(std::string_view text, bool isLong) {
    trace_.record("toast", {{"text", text}, {"long", isLong}});
}

void Reporter::other(std::string_view kind, const Params& members) {
    trace_.record(kind, members);
}

} // namespace sdk
