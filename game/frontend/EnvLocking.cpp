/*
 * Repaints both pairs of lock objects from the preference store each frame, so an environment
 * opened elsewhere shows as open without any call to this class. WatchToOpen() opens nothing
 * itself: it records the choice and asks for the video.
 */
#include "game/frontend/EnvLocking.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/AdRequests.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneRefs.h"

namespace game {

namespace {
void showLock(const engine::PreferenceStore& prefs, const std::string& key,
              const engine::Ref<engine::SceneObject>& locked,
              const engine::Ref<engine::SceneObject>& unlocked) {
    // An empty key name counts as locked without asking the store. Only exactly 1 opens, so a
    // stored 2 stays locked.
    bool open = !key.empty() && prefs.getInt(key) == 1;
    setShown(locked, !open);
    setShown(unlocked, open);
}
} // namespace

void EnvLocking::update() {
    showLock(world().prefs(), setStringValue1, JungleLocked, JungleUnlocked);
    showLock(world().prefs(), setStringValue2, MountLocked, MountUnlocked);
}

void EnvLocking::WatchToOpen(int m) {
    // The number goes into the store before the video is asked for, because the request carries
    // only the placement name and not m.
    world().prefs().setInt(prefkeys::kMode, m);
    adrequests::ShowRewarded(world(), "Reward");
}

static const bool envLockingRegistered = engine::reflect<EnvLocking>("EnvLocking")
                                             .field("JungleLocked", &EnvLocking::JungleLocked)
                                             .field("JungleUnlocked", &EnvLocking::JungleUnlocked)
                                             .field("MountLocked", &EnvLocking::MountLocked)
                                             .field("MountUnlocked", &EnvLocking::MountUnlocked)
                                             .field("setStringValue1", &EnvLocking::setStringValue1)
                                             .field("setStringValue2", &EnvLocking::setStringValue2)
                                             .op("WatchToOpen", &EnvLocking::WatchToOpen)
                                             .done();

} // namespace game
