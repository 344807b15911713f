#include "game/frontend/EnvLocking.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/AdRequests.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneRefs.h"
#include "sdk/ads/AdNetworkService.h"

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

std::optional<EnvLocking::ShownAd> EnvLocking::shownAd() {
    auto& networks = sdk::AdNetworks::of(world());
    if (auto ad = networks.admob().showing()) return ShownAd{true, ad->ad};
    if (auto ad = networks.max().showing()) return ShownAd{false, ad->ad};
    return std::nullopt;
}

void EnvLocking::WatchToOpen(int m) {
    if (holding_) return; // the last video's unlock is still being settled
    const std::optional<ShownAd> before = shownAd();
    adrequests::ShowRewarded(world(), "Reward");
    const std::optional<ShownAd> video = shownAd();
    // Offline, nothing filled, ads switched off or another ad up: nothing to pay for.
    if (!video || video == before) return;
    engine::PreferenceStore& prefs = world().prefs();
    savedText_ = prefs.getString(prefkeys::kMode);
    savedNumber_ = prefs.getInt(prefkeys::kMode);
    holding_ = true;
    prefs.setInt(prefkeys::kMode, m);
    startRoutine(HoldModeWhileShown(*video));
}

engine::Routine EnvLocking::HoldModeWhileShown(ShownAd video) {
    while (shownAd() == video)
        co_await engine::nextFrame();
    // Its close or reward reaches the reward routing through the dispatcher, at the end of a
    // frame: "mode" stays until that has run.
    for (int frame = 0; frame < 2; ++frame)
        co_await engine::nextFrame();
    restoreMode();
}

void EnvLocking::restoreMode() {
    if (!holding_) return;
    holding_ = false;
    engine::PreferenceStore& prefs = world().prefs();
    if (!savedText_.empty())
        prefs.setString(prefkeys::kMode, savedText_);
    else
        prefs.setInt(prefkeys::kMode, savedNumber_);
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
