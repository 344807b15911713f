/*
 * Answers Firebase calls from the world settings: the dependency check, the registration token and
 * push messages. Settings are read on the main thread and the results are captured by value in
 * callbacks that ServiceThreads runs on the Firebase thread. Messages come from two places, the
 * full settings when someone subscribes and the changed part when settings change, and both go
 * through deliver(). The subscriber list is shared between threads and guarded by the mutex.
 */
#include "sdk/firebase/FirebaseApp.h"

#include "engine/scene/WorldSettings.h"
#include "sdk/core/Reporting.h"
#include "sdk/core/ServiceThreads.h"

namespace sdk {
namespace {
// The "firebase"."messages" list of a settings object (the whole settings or a change).
const engine::Json* messagesOf(const engine::Json& settings) {
    auto fb = settings.find("firebase");
    if (fb == settings.end() || !fb->is_object()) return nullptr;
    auto list = fb->find("messages");
    return list != fb->end() && list->is_array() ? &*list : nullptr;
}
} // namespace

DependencyStatus dependencyStatusFromName(std::string_view name) {
    static const std::pair<std::string_view, DependencyStatus> names[] = {
        {"available", DependencyStatus::Available},
        {"disabled", DependencyStatus::UnavailableDisabled},
        {"invalid", DependencyStatus::UnavailableInvalid},
        {"missing", DependencyStatus::UnavailableMissingDependency},
        {"permission", DependencyStatus::UnavailablePermission},
        {"updating", DependencyStatus::UnavailableUpdating},
        {"update_required", DependencyStatus::UnavailableUpdateRequired},
    };
    for (auto& [n, status] : names)
        if (n == name) return status;
    // An unknown name is no error; it selects this status.
    return DependencyStatus::UnavailableOther;
}

FirebaseApp::FirebaseApp(engine::World& world)
    : world_(world), threads_(world.system<ServiceThreads>()), reporter_(world.system<Reporter>()) {
    // Looks at the patch alone, so a change elsewhere in the settings does not deliver the old
    // messages again.
    settingsListener_ =
        world.system<engine::WorldSettings>().onChange([this](const engine::Json& patch) {
            if (const engine::Json* list = messagesOf(patch)) deliver(*list);
        });
}

FirebaseApp::~FirebaseApp() {
    // The listener captures this and must not outlive it. The lookup can give null, in which case
    // there is nothing to remove it from.
    if (auto* settings = world_.findSystem<engine::WorldSettings>())
        settings->removeListener(settingsListener_);
}

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    auto& settings = world_.system<engine::WorldSettings>();
    DependencyStatus status =
        dependencyStatusFromName(settings.text({"firebase", "dependency_status"}, "available"));
    double delay = settings.number({"firebase", "check_seconds"}, 0.3);
    threads_.after(kThread, delay,
                   [continuation = std::move(continuation), status] { continuation(status); });
}

void FirebaseApp::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    // Goes straight to the reporter, so switching collection off is itself recorded.
    reporter_.event("firebase", "analytics_collection", {{"enabled", enabled}});
}

void FirebaseApp::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    fatalCrashes_ = fatal;
    reporter_.event("crashlytics", "report_uncaught_exceptions_as_fatal", {{"fatal", fatal}});
}

bool FirebaseApp::messagingSubscribed() const {
    std::lock_guard lock(mutex_);
    return !subscribers_.empty();
}

void FirebaseApp::SubscribeMessaging(TokenHandler onToken, MessageHandler onMessage) {
    {
        std::lock_guard lock(mutex_);
        // Added before the hand-over below, because deliver() drops messages while the list is
        // empty. The handler is copied here since the token callback still needs it.
        subscribers_.emplace_back(onToken, std::move(onMessage));
    }
    // The token is read when the subscription is made; settings are main-thread state, so the
    // Firebase thread reads it through a main-thread hand-over.
    threads_.afterOnMain(0, [this, onToken = std::move(onToken)] {
        std::string token = world_.system<engine::WorldSettings>().text(
            {"firebase", "token"}, "stand-in-registration-token");
        // Scheduled before the messages, so one that is already due gets the same moment but a
        // later order and arrives after the token.
        threads_.after(kThread, 0, [onToken, token] {
            if (onToken) onToken(token);
        });
        if (const engine::Json* list = messagesOf(world_.system<engine::WorldSettings>().json()))
            deliver(*list);
    });
}

// Main thread: hands each message to the Firebase thread, to arrive at its moment.
void FirebaseApp::deliver(const engine::Json& messages) {
    if (!messagingSubscribed()) return;
    for (const engine::Json& m : messages) {
        if (!m.is_object()) continue;
        PushMessage message{m.value("from", std::string()),
                            m.contains("data") ? m["data"].dump() : std::string("{}")};
        double at = m.contains("at") && m["at"].is_number() ? m["at"].get<double>() : 0;
        // "at" is a moment on the real clock, while after() takes a delay: 5 with the clock at 3.2
        // waits 1.8 seconds. A missing or past moment gives zero or less and arrives in the next
        // hand-over.
        threads_.after(kThread, at - world_.clock().real, [this, message] {
            // Handlers are collected on arrival, so those subscribed in the meantime are included.
            // They are called without the lock, so a handler may subscribe without deadlock.
            std::vector<MessageHandler> handlers;
            {
                std::lock_guard lock(mutex_);
                for (auto& s : subscribers_)
                    handlers.push_back(s.second);
            }
            for (auto& handler : handlers)
                if (handler) handler(message);
        });
    }
}

} // namespace sdk
