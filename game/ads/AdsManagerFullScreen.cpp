// AdsManager: interstitials, rewarded videos and app-open ads, their two pacing clocks, the
// reward routing, the loading overlay and the links.
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdNetworkAdmob.h"
#include "game/ads/AdNetworkAppLovin.h"
#include "game/ads/AdsRemoteSettings.h"
#include "game/ads/FirebaseRemoteConfig.h"
#include "game/ads/ThreadDispatcher.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/ScoreManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileToast.h"
#include "sdk/ads/AdNetworkService.h"
#include "sdk/ads/AppStateNotifier.h"

#include <array>

namespace game {
namespace {

// The two networks in the order the remote switch gives, read afresh at each request; an
// adapter that is missing from the scene is left out.
std::vector<AdNetworkBase*> inOrder(AdNetworkAdmob* admob, AdNetworkAppLovin* max) {
    std::array<AdNetworkBase*, 2> order = {admob, max};
    // With the switch false, both adapters give {max, admob}; if the MAX adapter is missing, the
    // list is just {admob}.
    if (!FirebaseRemoteConfig::IsShowAdmobFirst) std::swap(order[0], order[1]);
    std::vector<AdNetworkBase*> out;
    for (AdNetworkBase* n : order)
        if (n) out.push_back(n);
    return out;
}

// The cast to the concrete adapter decides which show call runs; null or any other adapter type
// does nothing.
void showInterstitialOf(AdNetworkBase* network) {
    if (auto* admob = dynamic_cast<AdNetworkAdmob*>(network))
        admob->ShowInterstitial();
    else if (auto* max = dynamic_cast<AdNetworkAppLovin*>(network))
        max->ShowInterstitial();
}

void showRewardedOf(AdNetworkBase* network) {
    if (auto* admob = dynamic_cast<AdNetworkAdmob*>(network))
        admob->ShowRewardedAd();
    else if (auto* max = dynamic_cast<AdNetworkAppLovin*>(network))
        max->ShowRewardedAd();
}

} // namespace

float AdsManager::now() const {
    // Both pacing timers are deadlines on this game clock, so they must be set from it and
    // compared with it.
    return float(world().clock().game);
}

bool AdsManager::FullScreenShowing() const {
    // Asks both SDK services, so an ad from either network blocks a new one whichever adapter
    // would show it.
    auto& networks = sdk::AdNetworks::of(world());
    return networks.admob().showing() || networks.max().showing();
}

void AdsManager::ExtendInterstitialTime() {
    // The delay is read at each push: a newly saved setting counts from the next push and does not
    // move a deadline already set. At 100 s with a delay of 10 the deadline is 110, and an
    // interstitial may run only after it.
    InterstitialTimer = now() + float(AdsRemoteSettings::Instance().NextInterstitialDelay);
}

void AdsManager::ExtendAppOpenTime() {
    AppOpenTimer = now() + float(NextAppOpenDelay);
}

void AdsManager::PushClocks() {
    // An interstitial or rewarded ad also holds back the app-open ad, which could otherwise follow
    // it closely.
    ExtendAppOpenTime();
    ExtendInterstitialTime();
}

bool AdsManager::HasInterstitial() {
    bool ready =
        (Applovin && Applovin->HasInterstitial(false)) || (Admob && Admob->HasInterstitial(false));
    return ready && now() > InterstitialTimer;
}

bool AdsManager::HasRewarded() {
    // No clock is tested here, unlike in HasInterstitial: rewarded videos are not paced.
    return (Applovin && Applovin->HasRewarded(false)) || (Admob && Admob->HasRewarded(false));
}

bool AdsManager::HasAnyRewarded() {
    // Interstitials count because ShowRewarded falls back to one when no video is ready. Their
    // clock is left out because that fallback zeroes it.
    return HasRewarded() || (Applovin && Applovin->HasInterstitial(false)) ||
           (Admob && Admob->HasInterstitial(false));
}

AdFormat AdsManager::InterstitialType() const {
    // The pending callback is what marks an interstitial as rewarded, so the answer changes back
    // to Interstitial once routeReward has taken the callback.
    return OnRewardComplete ? AdFormat::RewardedInt : AdFormat::Interstitial;
}

// Common end of the paced requests. It leaves placement and pending reward as the caller set them,
// and shows at most one ad, from the first network in order that has one.
void AdsManager::InterstitialCore() {
    if (!HasInterstitial()) return;
    if (!FirebaseRemoteConfig::IsShowAds) return;
    // One full-screen ad at a time: a second one over the first would hide it and pay twice.
    if (FullScreenShowing()) return;
    PushClocks();
    for (AdNetworkBase* network : inOrder(Admob.get(), Applovin.get()))
        if (network->HasInterstitial(true)) {
            showInterstitialOf(network);
            return;
        }
}

// A request made while a full-screen ad is on screen is refused before it touches anything: the
// ad on screen keeps its placement, its pending reward and its pacing.

void AdsManager::ShowInterstitial(const std::string& placementName) {
    if (FullScreenShowing()) return;
    AnalyticsManager::PlacementName = placementName;
    // Drops a reward left over from an earlier request, so that a plain interstitial cannot pay
    // it.
    OnRewardComplete = nullptr;
    InterstitialCore();
}

void AdsManager::ShowInterstitial(Callback onReward, const std::string& placementName) {
    if (FullScreenShowing()) return;
    AnalyticsManager::PlacementName = placementName;
    OnRewardComplete = std::move(onReward);
    // Zero puts the deadline in the past once the game clock has moved, so the pacing test in
    // InterstitialCore passes. The push there then sets a fresh deadline.
    InterstitialTimer = 0;
    InterstitialCore();
}

void AdsManager::ShowInterstitial_Static(const std::string& placementName) {
    if (FullScreenShowing()) return;
    AnalyticsManager::PlacementName = placementName;
    // AdMob only, with no turn for MAX. The adapter is asked for an ad last, after the clock, the
    // switch and the null test have passed.
    if (!(now() > InterstitialTimer) || !FirebaseRemoteConfig::IsShowAds || !Admob ||
        !Admob->HasInterstitial(true))
        return;
    PushClocks();
    Admob->ShowInterstitial();
}

void AdsManager::ShowInterstitial_Static(Callback onReward, const std::string& placementName) {
    if (FullScreenShowing()) return;
    AnalyticsManager::PlacementName = placementName;
    OnRewardComplete = std::move(onReward);
    // Unlike the variant without a reward, this one does not test InterstitialTimer.
    if (!Admob || !Admob->HasInterstitial(true) || !FirebaseRemoteConfig::IsShowAds) return;
    PushClocks();
    Admob->ShowInterstitial();
}

void AdsManager::ShowRewarded(Callback UserReward, const std::string& placementName) {
    if (FullScreenShowing()) return;
    // Tested before the callback is stored, so a request made offline leaves the pending reward
    // and placement as they were.
    if (!AdConstants::InternetAvailable()) {
        MobileToast::Show("Sorry, No Internet Connection!", true);
        return;
    }
    // Copied, not moved: the interstitial fallback at the end still needs the callback.
    OnRewardComplete = UserReward;
    AnalyticsManager::PlacementName = placementName;
    if (!FirebaseRemoteConfig::IsShowAds) return;
    for (AdNetworkBase* network : inOrder(Admob.get(), Applovin.get()))
        if (network->HasRewarded(true)) {
            PushClocks();
            showRewardedOf(network);
            return;
        }
    // No network had a video. The callback overload stores the reward again and skips the pacing,
    // so an interstitial can stand in at once.
    ShowInterstitial(std::move(UserReward), placementName);
}

void AdsManager::PowerUpCall(engine::SceneObject* Obj) {
    if (FullScreenShowing()) return; // the video on screen may be another power-up's
    // Remembers who asked, for grantPendingPowerUp. The callback is null because the reward goes
    // through that object's own operation, which routeReward tries only while kPowerCalling is 1.
    Obss = Obj;
    ShowRewarded(nullptr, "PowerUpCalling");
}

void AdsManager::InvokeReward() {
    routeReward("video");
}

// Pays one finished ad. The callback runs first and does not replace the rest: after it comes the
// waiting power-up, or else coins when kMode is 0 or less, or else the mode unlock.
void AdsManager::routeReward(const std::string& reason) {
    // The member is emptied before the call, so the callback cannot be paid twice, and a new
    // request made from inside it keeps the reward it stores.
    if (Callback pending = std::exchange(OnRewardComplete, nullptr)) pending();
    engine::PreferenceStore& prefs = world().prefs();
    if (prefs.getInt(prefkeys::kPowerCalling) == 1) {
        // The power-up that asked grants itself. One that is gone (its hunt left while the
        // offer was pending) must not swallow this and every later reward: the flag is
        // cleared and the reward paid by the ordinary routes.
        if (grantPendingPowerUp()) return;
        engine::log::game::warning(
            "the power-up that asked for the reward is gone: paid as any other reward");
        prefs.setInt(prefkeys::kPowerCalling, 0);
    }
    if (prefs.getInt(prefkeys::kMode) <= 0) {
        RewardUser(reason);
        return;
    }
    UnlockMode();
}

// Finds the power-up class and its operation by their reflected names. True means the operation
// was really called; a missing class, operation, holder or matching component gives false, and the
// caller pays another way.
bool AdsManager::grantPendingPowerUp() {
    const engine::ClassInfo* cls = engine::Registry::instance().find("PowerUpScript");
    engine::SceneObject* holder = Obss.get();
    const engine::OperationInfo* op = cls ? cls->operation("RewardReturn") : nullptr;
    if (!holder || !op) return false;
    for (auto& c : holder->components())
        if (c->classInfo() && c->classInfo()->isA(*cls)) {
            op->call(cls->fromComponent(c.get()), {});
            return true;
        }
    return false;
}

void AdsManager::InvokeRewardIntersetial() {
    routeReward("ad watched");
}

void AdsManager::RewardUser() {
    RewardUser("video");
}

void AdsManager::RewardUser(const std::string& reason) {
    if (ScoreManager* wallet = ScoreManager::Instance()) {
        wallet->AddScore(2000, reason);
        return;
    }
    // No wallet in this scene: the balance is the stored one all the same.
    engine::PreferenceStore& prefs = world().prefs();
    // Widened to 64 bits before adding: a balance of 2147483000 plus 2000 is 2147485000, past the
    // 32-bit limit of 2147483647, and would overflow as an int before Saturated saw it.
    prefs.setInt(prefkeys::kHightScore,
                 ScoreManager::Saturated(std::int64_t(prefs.getInt(prefkeys::kHightScore)) + 2000));
    prefs.flush();
}

void AdsManager::UnlockMode() {
    int mode = world().prefs().getInt(prefkeys::kMode);
    if (mode < 1 || mode > 4) return;
    // With kMode at 3 this stores 1 under "mode3".
    world().prefs().setInt("mode" + std::to_string(mode), 1);
    // One video opens one environment: the next reward pays coins again.
    world().prefs().setInt(prefkeys::kMode, 0);
}

void AdsManager::OnAppStateChanged(sdk::AppState state) {
    // Called on the SDK's thread: only queues.
    if (state != sdk::AppState::Foreground) return;
    // The manager may be destroyed before the queue runs, so the task holds a Ref and tests it
    // again.
    ThreadDispatcher::Enqueue([self = engine::Ref<AdsManager>(this)] {
        if (self) self->ShowAppOpen();
    });
}

void AdsManager::ShowAppOpen() {
    if (FullScreenShowing()) return;
    if (IsForFamily || !(now() > AppOpenTimer) || !FirebaseRemoteConfig::IsShowAds) return;
    // Only the app-open clock moves here; the pacing of interstitials is untouched.
    ExtendAppOpenTime();
    for (AdNetworkBase* network : inOrder(Admob.get(), Applovin.get())) {
        // Readiness differs by network: AdMob must hold an app-open ad, while MAX must be
        // initialised and report one ready. A network without one passes the turn to the next.
        if (auto* admob = dynamic_cast<AdNetworkAdmob*>(network); admob && admob->appOpenAd) {
            admob->ShowAppOpen();
            return;
        }
        if (auto* max = dynamic_cast<AdNetworkAppLovin*>(network);
            max && max->isInitialized && max->AppOpenReady()) {
            max->ShowAppOpenIfReady();
            return;
        }
    }
}

void AdsManager::SetAppOpenAutoShow(bool value) {
    if (Admob) Admob->ShowAppOpenOnLoad = value;
}

void AdsManager::LoadingInterstitial() {
    if (engine::SceneObject* overlay = LoadinSplash.get()) overlay->setActive(true);
    startRoutine(FillLoadingBar());
}

// Fills the bar over SceneLoadTime1 seconds, then tries an interstitial and hides the overlay. Bar
// and overlay are fetched anew at each use because they may go away between frames. A time of 0 or
// less skips the loop, and with it the division.
engine::Routine AdsManager::FillLoadingBar() {
    float elapsed = 0;
    if (engine::Image* bar = FillBar.get()) bar->fillAmount = 0;
    while (elapsed < float(SceneLoadTime1)) {
        elapsed += world().deltaTime();
        if (engine::Image* bar = FillBar.get()) bar->fillAmount = elapsed / float(SceneLoadTime1);
        // No wait after the last step, so the ad follows in the same frame.
        if (elapsed < float(SceneLoadTime1)) co_await engine::endOfFrame();
    }
    // The last step can overshoot: 2.01 s of 2 s gives 1.005, which is set back to 1.
    if (engine::Image* bar = FillBar.get()) bar->fillAmount = 1;
    // The pacing still applies, so the overlay may close with no ad shown.
    InterstitialCore();
    if (engine::SceneObject* overlay = LoadinSplash.get()) overlay->setActive(false);
}

void AdsManager::VisitPrivacyPolicy() {
    // Opening the link leaves the app, and coming back raises the foreground event. The pushed
    // clock keeps an app-open ad from greeting that return.
    ExtendAppOpenTime();
    if (PrivacyPolicy.empty()) {
        MobileToast::Show("PrivacyPolicy is missing!", false);
        return;
    }
    world().app().openLink(PrivacyPolicy);
}

} // namespace game
