#include "sdk/analytics/EventAnalytics.h"

#include "sdk/core/Reporting.h"

#include <stdexcept>

namespace sdk {

EventAnalytics::EventAnalytics(engine::World& world) : reporter_(world.system<Reporter>()) {}

EventAnalytics& EventAnalytics::Instance() {
    engine::World* world = engine::World::current();
    if (!world) throw std::logic_error("the event analytics service needs a running world");
    return world->system<EventAnalytics>();
}

void EventAnalytics::ReportEvent(std::string_view name, std::string_view json) {
    // The body goes out as given; it is parsed only to make the trace readable.
    Params body = Params::parse(json, nullptr, false);
    Params params = {{"body", json}};
    if (!body.is_discarded()) params["json"] = std::move(body);
    reporter_.event(kService, name, params);
}

} // namespace sdk
