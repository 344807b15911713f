#pragma once
// Firebase stand-in: the dependency check, the default application with its analytics
// collection switch and crash-reporting setting, and Cloud Messaging. Behaves as the world
// settings' "firebase" section says:
//
//   "firebase": {"dependency_status": "available", "check_seconds": 0.3,
//                "token": "...", "messages": [{"from": "/topics/news", "at": 5}]}
//
// The dependency check answers on the "firebase" service thread. Messaging delivers the token
// and the messages on that thread once someone subscribed: those of the settings when the
// subscription is made, each at its "at" (seconds of real time since the start; at once when
// passed), and those of a later change ({"world": {"firebase": {"messages": [...]}}}). Take the app
// on the main thread (FirebaseApp::of); its members may then be used from any thread.
#include "engine/core/World.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

class ServiceThreads;
class Reporter;

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissingDependency,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

struct PushMessage {
    std::string from;
    std::string data; // the payload as JSON text
};

class FirebaseApp : public engine::WorldSystem {
public:
    static constexpr const char* kThread = "firebase";
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    explicit FirebaseApp(engine::World& world);
    ~FirebaseApp() override;
    static FirebaseApp& of(engine::World& world) { return world.system<FirebaseApp>(); }

    // Main thread. The continuation runs on the Firebase thread with the settings' status.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // The default application: this object.
    FirebaseApp* DefaultInstance() { return this; }

    void SetAnalyticsCollectionEnabled(bool enabled);
    bool AnalyticsCollectionEnabled() const { return collection_.load(); }
    void SetReportUncaughtExceptionsAsFatal(bool fatal);
    bool ReportUncaughtExceptionsAsFatal() const { return fatalCrashes_.load(); }

    // Cloud Messaging: subscribing delivers the token, then the messages.
    void SubscribeMessaging(TokenHandler onToken, MessageHandler onMessage);
    bool messagingSubscribed() const;

private:
    void deliver(const engine::Json& messages);

    engine::World& world_;
    ServiceThreads& threads_;
    Reporter& reporter_;
    int settingsListener_ = 0;
    std::atomic<bool> collection_{true};
    std::atomic<bool> fatalCrashes_{false};
    mutable std::mutex mutex_;
    std::vector<std::pair<TokenHandler, MessageHandler>> subscribers_;
};

DependencyStatus dependencyStatusFromName(std::string_view name);

} // namespace sdk
