/*
 * Answers questions about consent, connection and debug mode for the ad code, and picks test unit
 * IDs. It holds no state of its own: flags live in the preferences of the current world, so a
 * world must be running for everything but GetAdmobTestID.
 */
#include "game/ads/AdConstants.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "game/services/MobileToast.h"

#include <stdexcept>

namespace game {
namespace {

engine::World& world() {
    engine::World* w = engine::World::current();
    // Throws instead of returning null, so the callers below use the result unchecked.
    if (!w) throw std::logic_error("AdConstants used with no world running");
    return *w;
}

} // namespace

bool AdConstants::InternetAvailable() {
    return world().app().internetReachable();
}

bool AdConstants::PolicyAccepted() {
    return world().prefs().getInt(prefkeys::kPrivacyPolicy) == 1;
}

void AdConstants::AcceptPolicy() {
    engine::PreferenceStore& prefs = world().prefs();
    prefs.setInt(prefkeys::kPrivacyPolicy, 1);
    // Flushed at once so that the acceptance does not wait for a later write.
    prefs.flush();
}

bool AdConstants::IsDebugBuild() {
    engine::World& w = world();
    // Either source is enough: a development build, or the preference that SwitchToDebugMode sets.
    return w.app().developmentBuild || w.prefs().getInt(prefkeys::kDevMode) == 1;
}

bool AdConstants::ShowAppOpenAfterwards() {
    engine::PreferenceStore& prefs = world().prefs();
    // Asking changes the answer: the first call finds no key, stores it and returns false, and
    // later calls return true while the key exists. Call it once per decision.
    if (prefs.hasKey(prefkeys::kShowAppOpen)) return true;
    prefs.setInt(prefkeys::kShowAppOpen, 1);
    return false;
}

void AdConstants::SwitchToDebugMode() {
    // Already in debug mode, so the app is not closed again.
    if (IsDebugBuild()) return;
    engine::World& w = world();
    w.prefs().setInt(prefkeys::kDevMode, 1);
    MobileToast::Show("Debug Mode Enabled", false);
    // Must come before quit, so the flag is handed to storage before the app closes and the next
    // launch finds it.
    w.prefs().flush();
    w.app().quit();
}

std::optional<std::string> AdConstants::GetAdmobTestID(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
    // Shares the banner's ID.
    case AdFormat::MREC:
        return "ca-app-pub-3940256099942544/6300978111";
    case AdFormat::Interstitial:
        return "ca-app-pub-3940256099942544/1033173712";
    case AdFormat::Rewarded:
        return "ca-app-pub-3940256099942544/5224354917";
    case AdFormat::AppOpen:
        return "ca-app-pub-3940256099942544/9257395921";
    case AdFormat::NativeAd:
        return "ca-app-pub-3940256099942544/2247696110";
    default:
        // A format without a test ID gives an empty result, which callers have to check for.
        return std::nullopt;
    }
}

} // namespace game
