#pragma once
// What every service stand-in does with what it reports: a trace record ("event", "ad",
// "toast") and, for analytics events and ad happenings, a row in the analytics file. Take it on
// the main thread (world.system<Reporter>()); the reference may then be used from any thread.
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

#include <string_view>

namespace sdk {

// Members in the order given, so that parameters read back as they were reported.
using Params = engine::Trace::Members;

class AnalyticsSink;

class Reporter : public engine::WorldSystem {
public:
    explicit Reporter(engine::World& world);

    // An analytics event of `service` with its parameters (a JSON object).
    void event(std::string_view service, std::string_view name, const Params& params);
    // Something an ad network did ("init", "load", "loaded", "failed", "show", "paid",
    // "closed" ...); `extra` members follow the four fixed ones.
    void ad(std::string_view network, std::string_view format, std::string_view action,
            std::string_view unit, const Params& extra = Params::object());
    void toast(std::string_view text, bool isLong);
    // Any other record of a stand-in (an intent, a debugger shown ...).
    void other(std::string_view kind, const Params& members);

private:
    engine::Trace& trace_;
    AnalyticsSink& sink_;
};

} // namespace sdk
