#pragma once
// Starts Firebase once per run: the dependency check, analytics collection, crash reporting of
// uncaught exceptions, and push messaging. Its readiness flag, raised last on the Firebase
// thread, is what the ad-revenue reports wait for. One instance survives scene changes; a
// second one removes its own object.
#include "engine/core/World.h"
#include "sdk/firebase/FirebaseApp.h"

#include <atomic>

namespace game {

class FirebaseManager : public engine::Behaviour {
public:
    // Written by the start-up on the Firebase thread, read anywhere: an atomic, so that a
    // reader that sees true also sees everything the start-up did before it.
    static std::atomic<bool> hasInitialized;
    static FirebaseManager* Instance() { return instance_.get(); }

    // Kept once the start-up succeeds (written on the Firebase thread before the flag).
    sdk::FirebaseApp* app = nullptr;

    void Initialize();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const sdk::PushMessage& message);

    void awake() override;
    void onDestroy() override;

private:
    void Continue(sdk::DependencyStatus status);
    static engine::Ref<FirebaseManager> instance_;
};

} // namespace game
