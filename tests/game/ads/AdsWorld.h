/*
 * Gives an ad-layer test a fresh start and then answers questions about what happened in it.
 * Construction resets the ad layer before the store and the settings go in, so components added
 * later meet the test's own values. Further settings are laid over the ones already there, which
 * lets a test go offline midway. The queries read the trace and the collected log, so delayed work
 * shows up only after the test has run time.
 */
#pragma once
// A world for the ad layer's tests: an in-memory store, world settings laid over the defaults,
// the process-wide switches of the ad layer back at their start values, and the log collected.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/WorldSettings.h"
#include "engine/trace/Trace.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/FirebaseRemoteConfig.h"
#include "game/ads/ThreadDispatcher.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseManager.h"
#include "tests/support/ResetAdLayer.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace testing_support {

class AdsWorld {
public:
    explicit AdsWorld(const char* settings = "{}") {
        resetAdLayer();
        t->setPrefs(prefs);
        t->system<engine::WorldSettings>().overlay(engine::Json::parse(settings));
        sink_ = engine::log::addSink(
            [this](engine::LogLevel, std::string_view text) { log.emplace_back(text); });
    }
    // The sink captures this and writes to log, so it has to go before the members are destroyed.
    ~AdsWorld() { engine::log::removeSink(sink_); }

    void settings(const char* json) {
        t->system<engine::WorldSettings>().overlay(engine::Json::parse(json));
    }
    bool traced(const engine::Json& pattern) {
        return t->system<engine::Trace>().contains(pattern);
    }
    std::vector<engine::Json> events(std::string_view service, std::string_view name) {
        std::vector<engine::Json> out;
        for (auto& r : t->system<engine::Trace>().records())
            if (r["kind"] == "event" && r["service"] == service && r["name"] == name)
                out.push_back(r["params"]);
        return out;
    }
    // Compares whole lines, so part of a logged line does not count as a match.
    bool logged(std::string_view line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    TestWorld t;
    std::shared_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::inMemory();
    std::vector<std::string> log;

private:
    int sink_ = 0;
};

} // namespace testing_support
