#pragma once
// The event analytics service: events with a name and a JSON body, reached through the
// service's single shared instance. The body is kept as the text it was given (parsed into the
// trace's params when it is JSON, else kept under "body"). Any thread.
#include "engine/core/World.h"

#include <string_view>

namespace sdk {

class Reporter;

class EventAnalytics : public engine::WorldSystem {
public:
    static constexpr std::string_view kService = "events";

    explicit EventAnalytics(engine::World& world);
    // The shared instance of the world being run.
    static EventAnalytics& Instance();

    void ReportEvent(std::string_view name, std::string_view json);

private:
    Reporter& reporter_;
};

} // namespace sdk
