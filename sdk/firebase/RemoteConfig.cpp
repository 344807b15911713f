/*
 * Serves values in two stages. A fetch copies the settings' values, and after the latency stores
 * that copy in fetched_; an activation copies fetched_ into active_, the one place the getters
 * read. A key therefore shows up only when an activation runs after its fetch has ended. Both
 * continuations go through ServiceThreads::afterOnMain.
 */
#include "sdk/firebase/RemoteConfig.h"

#include "engine/scene/WorldSettings.h"
#include "sdk/core/Reporting.h"
#include "sdk/core/ServiceThreads.h"

#include <algorithm>
#include <cctype>

namespace sdk {

RemoteConfig::RemoteConfig(engine::World& world) : world_(world) {}

void RemoteConfig::FetchAsync(double cacheExpirationSeconds,
                              std::function<void(const Task&)> continuation) {
    auto& settings = world_.system<engine::WorldSettings>();
    std::string result = settings.text({"remote_config", "fetch"}, "success");
    // Being offline overrides the setting, "pending" included, so such a fetch then ends as a
    // failure.
    if (!world_.app().internetReachable()) result = "failure";
    double latency = settings.number({"remote_config", "latency"}, 0.5);
    const engine::Json* values = settings.find({"remote_config", "values"});
    // Copied now, so settings changed during the latency do not alter this fetch; missing or
    // non-object values count as an empty object.
    engine::Json answer = values && values->is_object() ? *values : engine::Json::object();
    world_.system<Reporter>().event("remote_config", "fetch",
                                    {{"cache_expiration", cacheExpirationSeconds}});
    if (result == "pending") {
        lastStatus_ = FetchStatus::Pending;
        return; // the task never ends
    }
    world_.system<ServiceThreads>().afterOnMain(
        latency, [this, result, answer, continuation = std::move(continuation)] {
            bool ok = result == "success";
            lastStatus_ = ok ? FetchStatus::Success : FetchStatus::Failure;
            // A failed fetch keeps the values of the last good one, which can still be activated.
            if (ok) fetched_ = answer;
            world_.system<Reporter>().event("remote_config", ok ? "fetched" : "fetch_failed",
                                            Params::object());
            if (continuation) continuation(Task{true, !ok});
        });
}

void RemoteConfig::ActivateAsync(std::function<void(const Task&)> continuation) {
    world_.system<ServiceThreads>().afterOnMain(0, [this, continuation = std::move(continuation)] {
        // With nothing fetched yet this activates an empty object, and the task still completes
        // without a fault.
        active_ = fetched_;
        world_.system<Reporter>().event("remote_config", "activated", Params(active_));
        if (continuation) continuation(Task{true, false});
    });
}

bool RemoteConfig::GetBoolean(std::string_view key) const {
    auto it = active_.find(key);
    if (it == active_.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (!it->is_string()) return false;
    std::string text = it->get<std::string>();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text == "true" || text == "1" || text == "yes" || text == "on";
}

std::string RemoteConfig::GetString(std::string_view key) const {
    auto it = active_.find(key);
    if (it == active_.end()) return {};
    // Other types come back as JSON text: true gives "true" and 3 gives "3".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace sdk
