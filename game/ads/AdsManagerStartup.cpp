// AdsManager: creation, the consent and network start-up, device memory and report, the
// advertising id, and the two hidden diagnostics (debug gesture, mediation debugger).
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdNetworkAdmob.h"
#include "game/ads/AdNetworkAppLovin.h"
#include "game/ads/AdsRemoteSettings.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/FetchAdsRemoteSettings.h"
#include "game/ads/MonetizationLogger.h"
#include "game/ads/ThreadDispatcher.h"
#include "game/frontend/PrefKeys.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseManager.h"
#include "sdk/ads/AdNetworkService.h"
#include "sdk/analytics/SecondaryAnalytics.h"
#include "sdk/android/Activity.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Ref<AdsManager> AdsManager::instance_;
AdsManager::OnAdnetworkInit AdsManager::OnAdmobInitSuccess;
AdsManager::OnAdnetworkInit AdsManager::OnApplovinInitSuccess;

namespace {
std::string consentName() {
    engine::World* world = engine::World::current();
    // Asked through the current world because this helper has no component to reach it from.
    return world ? std::string(sdk::consentStatusName(sdk::ConsentPlatform::of(*world).status()))
                 : "Unknown";
}
} // namespace

void AdsManager::awake() {
    if (instance_ && instance_.get() != this) {
        // Marks this copy before its destruction, so that onEnable and start do nothing if they
        // still run on it.
        duplicate_ = true;
        world().destroy(object());
        return;
    }
    instance_ = this;
    world().markPersistent(object());
    // Outside debug mode the game says nothing at all; the platform still reports its faults.
    engine::log::setEnabled(AdConstants::IsDebugBuild());
}

void AdsManager::onEnable() {
    if (duplicate_) return;
    engine::PreferenceStore& prefs = world().prefs();
    // The key is stored and flushed at once, so the debug gesture is offered only in the run that
    // first finds it missing.
    if (!prefs.hasKey(prefkeys::kFirstTimeHack)) {
        prefs.setInt(prefkeys::kFirstTimeHack, 1);
        prefs.flush();
        firstRun_ = true;
        startRoutine(DebugGesture());
    }
}

void AdsManager::start() {
    if (duplicate_) return;
    world().app().screenNeverSleeps = true;
    ThreadDispatcher::Initialize();
    // Builds the settings record now; otherwise the first caller of Instance would pay for reading
    // the file and the stored copy.
    AdsRemoteSettings::Initialize();
    sdk::SecondaryAnalytics::of(world()).Initialize();
}

void AdsManager::onDestroy() {
    // A duplicate being destroyed must not clear the reference to the live manager.
    if (instance_.get() == this) instance_.reset();
}

void AdsManager::Initialize_AdNetworks() {
    ConsentManager::GatherConsent(
        TestAds, IsForFamily,
        [self = engine::Ref<AdsManager>(this)](sdk::ConsentStatus status, const std::string& m) {
            // The report may come on the platform's thread, so status and message are copied into
            // a queued task. The start-up routine then begins whatever the status was, a failed
            // request included.
            ThreadDispatcher::Enqueue([self, status, m] {
                if (!self) return;
                MonetizationLogger::Log(
                    "UMP Response | Status : " + std::string(sdk::consentStatusName(status)) +
                    ", Message : " + m);
                self->startRoutine(self->Initialize_Routine());
            });
        });
}

// Starts the services one after another, a second apart: remote settings, AdMob, Firebase, then
// MAX. The components are looked up after each wait, since they may have gone meanwhile.
engine::Routine AdsManager::Initialize_Routine() {
    // Nothing below starts while the device is offline; the connection is tested again every 5
    // seconds.
    while (!AdConstants::InternetAvailable())
        co_await engine::waitReal(5);
    // Waits for the second consent request to end, so the networks start after it.
    co_await Retry_Consent();
    engine::log::game::info(ConsentManager::ConsentStillRequired() ? "True" : "False");
    MonetizationLogger::Log(std::string("Personalized Ads : ") +
                            (ConsentManager::CanShowPersonalizedAds() ? "True" : "False"));
    co_await engine::wait(1);
    if (FetchAdsRemoteSettings* receiver = RemoteSettings.get()) receiver->Initialize();
    co_await engine::wait(1);
    if (AdNetworkAdmob* admob = Admob.get()) admob->Initialize();
    co_await engine::wait(1);
    if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->Initialize();
    co_await engine::wait(1);
    float ram = Ram();
    // Above 2.0 GB MAX starts regardless of the switch, from 1.0 to 2.0 GB only with
    // ShowMediationOn2GB, and below 1.0 GB not at all.
    bool startMax = ram > 2.0f || (ram >= 1.0f && AdsRemoteSettings::Instance().ShowMediationOn2GB);
    if (AdNetworkAppLovin* max = Applovin.get(); max && startMax) max->Initialize();
    InstallMaxBannerHandlers();
    ReportDeviceInfo();
}

engine::Routine AdsManager::Retry_Consent() {
    // A request made while another is in flight is dropped without a report, so this routine must
    // not wait for the callback. It waits for IsFetching to clear instead.
    ConsentManager::GatherConsent(
        TestAds, IsForFamily, [](sdk::ConsentStatus status, const std::string& m) {
            ThreadDispatcher::Enqueue([status, m] {
                MonetizationLogger::Log(
                    "Retry UMP Response | Status : " + std::string(sdk::consentStatusName(status)) +
                    ", Message : " + m);
            });
        });
    // Finished on the first frame, this one included, with no request in flight.
    if (ConsentManager::IsFetching)
        co_await engine::waitUntil([] { return !ConsentManager::IsFetching; });
}

float AdsManager::Ram() {
    // A negative RamSize means not measured yet; later calls reuse the result. 102.4 MB is a tenth
    // of a GB, and tenths are rounded up: 3700 MB gives 36.13, then 37, then 3.7 GB.
    if (RamSize < 0) RamSize = float(std::ceil(world().app().systemMemoryMb / 102.4) / 10.0);
    return RamSize;
}

void AdsManager::ReportDeviceInfo() {
    // Whole gigabytes, rounded up and capped: 3.7 is reported as 4GB and 12 as 8GB.
    int gb = std::clamp(int(std::ceil(Ram())), 0, 8);
    std::string ram = std::to_string(gb) + "GB";
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras,
                                        std::vector<std::string>{"Ram", ram});
    auto& secondary = sdk::SecondaryAnalytics::of(world());
    secondary.SetCustomDimension01(ram);
    secondary.SetCustomDimension02(consentName());
}

std::optional<std::string> AdsManager::GetAndroidAdvertiserId() {
    std::string id;
    try {
        engine::World* world = engine::World::current();
        // Thrown to reach the catch below, so a missing activity is logged in the same way as a
        // platform failure.
        if (!world || !sdk::currentActivity(*world)) throw std::runtime_error("no host activity");
        id = sdk::advertisingId(*world).value_or("");
        // The id identifies the device: the log that shows it is on only in debug mode.
        engine::log::game::info("Advertising ID: " + id);
        engine::log::game::info("Limit Ad Tracking: False");
        if (id.empty() || id == "00000000-0000-0000-0000-000000000000") {
            engine::log::game::error("Invalid Advertising ID Received!");
            return std::nullopt;
        }
        engine::log::game::info("Advertising ID Received...");
        return id;
    } catch (const std::exception& e) {
        engine::log::game::error("Failed to get Advertising ID!");
        engine::log::game::error(e.what());
        return id;
    }
}

// Switches to debug mode when enough fingers stay down long enough within a limited window. Touch
// time adds up over the whole window and is not reset when the fingers lift, so several shorter
// holds count together.
engine::Routine AdsManager::DebugGesture() {
    float window = 0, touched = 0;
    bool first = true;
    // The flag makes sure of one pass before the window is tested.
    while (first || window < 1) {
        first = false;
        float dt = world().deltaTime();
        // The window runs from 0 to 1 as a share of DebugWindowSeconds: with 10 seconds, a frame
        // of 0.02 s adds 0.002. The lower bound prevents a division by zero.
        window += dt / std::max(DebugWindowSeconds, 1e-3f);
        if (world().system<engine::Input>().touchCount() >= DebugTouches) {
            touched += dt;
            if (touched > DebugHoldSeconds) {
                AdConstants::SwitchToDebugMode();
                co_return;
            }
        }
        co_await engine::nextFrame();
    }
}

void AdsManager::DebuggerOn() {
    // The count is not reset here, so every call from number DebuggerCalls on opens the debugger.
    if (++cn >= DebuggerCalls) sdk::AdNetworks::of(world()).max().showMediationDebugger();
}

} // namespace game
