/*
 * Passes analytics calls on to the shared Reporter as events of one service, keeping a little
 * state that can be read back. Each public call that reports goes through send, which holds no
 * lock. The mutex guards just the initialised flag and the two dimensions, and events go out
 * whether or not Initialize has run.
 */
#include "sdk/analytics/SecondaryAnalytics.h"

#include "sdk/core/Reporting.h"

namespace sdk {

std::string_view severityName(SecondaryAnalytics::Severity severity) {
    switch (severity) {
    case SecondaryAnalytics::Severity::Debug:
        return "debug";
    case SecondaryAnalytics::Severity::Info:
        return "info";
    case SecondaryAnalytics::Severity::Warning:
        return "warning";
    case SecondaryAnalytics::Severity::Error:
        return "error";
    case SecondaryAnalytics::Severity::Critical:
        return "critical";
    case SecondaryAnalytics::Severity::Exception:
        return "exception";
    }
    // Reached when a value outside the enum was cast to Severity; the event then still carries a
    // readable name.
    return "unknown";
}

SecondaryAnalytics::SecondaryAnalytics(engine::World& world)
    : reporter_(world.system<Reporter>()) {}

void SecondaryAnalytics::send(std::string_view name, const Params& params) {
    reporter_.event(kService, name, params);
}

void SecondaryAnalytics::Initialize() {
    {
        // The inner block releases the mutex before send, so the reporter never runs while this
        // lock is held. The dimension setters follow the same pattern.
        std::lock_guard lock(mutex_);
        initialized_ = true;
    }
    send("initialize", Params::object());
}

bool SecondaryAnalytics::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void SecondaryAnalytics::SetCustomDimension01(std::string_view value) {
    {
        std::lock_guard lock(mutex_);
        // The view is copied into an owned string, so the caller's buffer need not outlive the
        // call. An empty value is stored and reported like any other.
        dimension01_ = value;
    }
    send("custom_dimension_01", {{"value", value}});
}

void SecondaryAnalytics::SetCustomDimension02(std::string_view value) {
    {
        std::lock_guard lock(mutex_);
        dimension02_ = value;
    }
    send("custom_dimension_02", {{"value", value}});
}

std::string SecondaryAnalytics::dimension01() const {
    std::lock_guard lock(mutex_);
    return dimension01_;
}

std::string SecondaryAnalytics::dimension02() const {
    std::lock_guard lock(mutex_);
    return dimension02_;
}

void SecondaryAnalytics::AddErrorEvent(Severity severity, std::string_view message,
                                       std::string_view stackTrace) {
    send("error",
         {{"severity", severityName(severity)}, {"message", message}, {"stack_trace", stackTrace}});
}

void SecondaryAnalytics::TrackAdmobImpressions(std::string_view adUnit, std::string_view adKind) {
    send("track_admob_impressions", {{"ad_unit", adUnit}, {"ad", adKind}});
}

void SecondaryAnalytics::TrackMaxImpressions() {
    send("track_max_impressions", Params::object());
}

} // namespace sdk
