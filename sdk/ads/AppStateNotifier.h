#pragma once
// The mobile ads SDK's application-state notifier: tells its subscribers, on the "admob"
// service thread, when the application goes to the background or comes back to the
// foreground. The world settings drive it: {"world": {"admob": {"app_state": "background"}}}
// then "foreground". Subscribe on the main thread.
#include "engine/core/World.h"

#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

class ServiceThreads;

enum class AppState { Foreground, Background };

class AppStateNotifier : public engine::WorldSystem {
public:
    using Listener = std::function<void(AppState)>;

    explicit AppStateNotifier(engine::World& world);
    ~AppStateNotifier() override;
    static AppStateNotifier& of(engine::World& world) { return world.system<AppStateNotifier>(); }

    void subscribe(Listener listener);
    AppState state() const { return state_; }

private:
    engine::World& world_;
    ServiceThreads& threads_;
    int settingsListener_ = 0;
    AppState state_ = AppState::Foreground; // main thread
    std::mutex mutex_;
    std::vector<Listener> listeners_;
};

} // namespace sdk
