#include "game/services/FirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {

std::atomic<bool> FirebaseManager::hasInitialized{false};
engine::Ref<FirebaseManager> FirebaseManager::instance_;

void FirebaseManager::awake() {
    if (instance_ && instance_.get() != this) {
        world().destroy(object());
        return;
    }
    instance_ = this;
    world().markPersistent(object());
}

void FirebaseManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void FirebaseManager::Initialize() {
    hasInitialized = false;
    try {
        sdk::FirebaseApp& firebase = sdk::FirebaseApp::of(world());
        firebase.CheckAndFixDependenciesAsync(
            [self = engine::Ref<FirebaseManager>(this), &firebase](sdk::DependencyStatus status) {
                // The service thread runs this while the main thread waits for it, so the
                // handle can be tested here.
                if (!self || status != sdk::DependencyStatus::Available) return;
                FirebaseManager* manager = self.get();
                manager->app = firebase.DefaultInstance();
                manager->app->SetAnalyticsCollectionEnabled(true);
                manager->app->SetReportUncaughtExceptionsAsFatal(true);
                manager->app->SubscribeMessaging(
                    [self](const std::string& token) {
                        if (self) self->OnTokenReceived(token);
                    },
                    [self](const sdk::PushMessage& message) {
                        if (self) self->OnMessageReceived(message);
                    });
                hasInitialized = true; // last: readers that see it see a started Firebase
            });
    } catch (const std::exception&) {
        // Firebase is optional: the game goes on without it.
    }
}

void FirebaseManager::OnTokenReceived(const std::string&) {
    // The token identifies the device: it stays out of the log.
    engine::log::game::info("Received Registration Token: ");
}

void FirebaseManager::OnMessageReceived(const sdk::PushMessage& message) {
    engine::log::game::info("Received a new message from: " + message.from);
}

static const bool firebaseManagerRegistered = engine::reflect<FirebaseManager>("FirebaseManager")
                                                  .op("Initialize", &FirebaseManager::Initialize)
                                                  .done();

} // namespace game
