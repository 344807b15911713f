/*
 * Turns changes of the world settings into foreground and background notices for subscribers. The
 * settings listener compares the new value with the stored state, traces a real change, then hands
 * delivery to the "admob" service thread, so subscribers hear of it after the settings callback
 * has moved on.
 */
#include "sdk/ads/AppStateNotifier.h"

#include "engine/scene/WorldSettings.h"
#include "sdk/core/Reporting.h"
#include "sdk/core/ServiceThreads.h"

namespace sdk {

AppStateNotifier::AppStateNotifier(engine::World& world)
    : world_(world), threads_(world.system<ServiceThreads>()) {
    settingsListener_ = world.system<engine::WorldSettings>().onChange([this](const engine::Json&) {
        std::string text =
            world_.system<engine::WorldSettings>().text({"admob", "app_state"}, "foreground");
        // Any text other than "background" counts as foreground, so going from "foreground" to
        // "paused" changes nothing and returns below.
        AppState now = text == "background" ? AppState::Background : AppState::Foreground;
        if (now == state_) return;
        state_ = now;
        world_.system<Reporter>().other("app_state", {{"state", text}});
        threads_.after("admob", 0, [this, now] {
            std::vector<Listener> listeners;
            {
                // Copying under the lock lets a listener call subscribe without deadlocking.
                std::lock_guard lock(mutex_);
                listeners = listeners_;
            }
            for (auto& listener : listeners)
                if (listener) listener(now);
        });
    });
}

AppStateNotifier::~AppStateNotifier() {
    if (auto* settings = world_.findSystem<engine::WorldSettings>())
        settings->removeListener(settingsListener_);
}

void AppStateNotifier::subscribe(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
}

} // namespace sdk
