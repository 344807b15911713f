#pragma once
// Firebase Remote Config stand-in, as the world settings' "remote_config" section says:
//
//   "remote_config": {"fetch": "success", "latency": 0.5, "values": {"ShowAds": true}}
//
// "fetch" is "success", "failure" or "pending" (the task never completes); without a network
// the fetch fails. Continuations run on the main thread, as the real service's main-thread
// continuation does. Values are read as the fetch found them, and used once activated.
// Main thread only.
#include "engine/core/World.h"

#include <functional>
#include <string>

namespace sdk {

class RemoteConfig : public engine::WorldSystem {
public:
    enum class FetchStatus { None, Success, Failure, Pending };
    struct Task {
        bool completed = false; // ran to its end (a failed fetch completes, faulted)
        bool faulted = false;
    };

    explicit RemoteConfig(engine::World& world);
    static RemoteConfig& DefaultInstance(engine::World& world) {
        return world.system<RemoteConfig>();
    }

    // `cacheExpirationSeconds` 0 always asks the server.
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const Task&)> continuation);
    FetchStatus LastFetchStatus() const { return lastStatus_; }
    void ActivateAsync(std::function<void(const Task&)> continuation);
    // The activated value of `key` as a boolean: true for true, "true", "1", "yes", "on" (any
    // case) and non-zero numbers; false for anything else, and for a key the server lacks.
    bool GetBoolean(std::string_view key) const;
    // The activated value as text (empty when absent).
    std::string GetString(std::string_view key) const;

private:
    engine::World& world_;
    FetchStatus lastStatus_ = FetchStatus::None;
    engine::Json fetched_ = engine::Json::object();
    engine::Json active_ = engine::Json::object();
};

} // namespace sdk
