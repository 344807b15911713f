/*
 * Drives the MAX SDK for five ad formats and reports their outcomes to AdsManager. Initialize sets
 * the options and starts the SDK; its completion, queued to the main thread, copies the unit ids
 * and starts the interstitial, rewarded and app-open loads, while banner and medium rectangle
 * slots are created later, on demand. Full-screen readiness is never stored here: it is asked of
 * the SDK by unit id, so those listeners carry no loaded callback. Closing an interstitial or
 * rewarded ad requests the next one, which keeps one on its way between shows. The banner and
 * medium rectangle instead keep a slot id with created and loaded flags.
 */
#include "game/ads/AdNetworkAppLovin.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConsentChoice.h"
#include "game/ads/LoadBackoff.h"
#include "game/ads/ThreadDispatcher.h"
#include "game/services/AnalyticsManager.h"
#include "sdk/analytics/SecondaryAnalytics.h"

namespace game {
namespace {

using AppLovinStep = std::function<void(AdNetworkAppLovin&)>;

// The reference is resolved when the step runs, not when it is queued, because the adapter may be
// gone by then; in that case the step is dropped.
void queue(const engine::Ref<AdNetworkAppLovin>& self, AppLovinStep step) {
    ThreadDispatcher::Enqueue([self, step = std::move(step)] {
        if (AdNetworkAppLovin* adapter = self.get()) step(*adapter);
    });
}

} // namespace

sdk::AdNetworkService& AdNetworkAppLovin::sdk() const {
    return sdk::AdNetworks::of(world()).max();
}

// Can be null, so callers test the result or fall back to a default.
AdsManager* AdNetworkAppLovin::manager() const {
    return AdsManager::Instance();
}

// Options, consent and the test device are all handed over before sdk().initialize, so the SDK has
// them when it starts.
void AdNetworkAppLovin::Initialize() {
    AdsManager* m = manager();
    if (m && m->TestAds)
        if (auto id = AdsManager::GetAndroidAdvertiserId(); id && !id->empty())
            sdk().addTestDevice(*id);
    // Must be set before initialize is called, because the queued completion step does nothing
    // unless it finds this flag set.
    listening_ = true;
    if (AdConstants::IsDebugBuild()) sdk().setOption("verbose_logging", true);
    TellConsent();
    sdk().setOption("do_not_sell", true);
    sdk().setOption("sdk_key", m ? m->MaxSDKKey : std::string());
    engine::Ref<AdNetworkAppLovin> self(this);
    sdk().initialize([self] {
        queue(self, [](AdNetworkAppLovin& a) {
            if (a.listening_) a.OnSdkInitialized();
        });
    });
}

void AdNetworkAppLovin::TellConsent() {
    sdk().setOption("has_user_consent", ConsentChoice::UserConsents());
}

// Disabling before the SDK is ready leaves the flag set, so a completion still pending is handled.
// Once initialised, clearing it makes any further completion be ignored.
void AdNetworkAppLovin::onDisable() {
    if (isInitialized) listening_ = false;
}

// Order matters: the ids are assigned before the loads that use them, and the manager's success
// callback comes last, when isInitialized is set and the first loads are under way.
void AdNetworkAppLovin::OnSdkInitialized() {
    isInitialized = true;
    AssignIDs();
    InitializeRewardedAds();
    InitializeInterstitialAds();
    InitialiseAppOpenAd();
    sdk::SecondaryAnalytics::of(world()).TrackMaxImpressions();
    if (AdsManager::OnApplovinInitSuccess) AdsManager::OnApplovinInitSuccess();
}

// Without a manager the ids keep their current values, which are empty at first. The copy is taken
// once, so later changes to the manager's ids do not reach this adapter.
void AdNetworkAppLovin::AssignIDs() {
    AdsManager* m = manager();
    if (!m) return;
    InterstitialID = m->MaxInterstitial;
    RewardedID = m->MaxRewarded;
    BannerID = m->MaxBanner;
    MRECID = m->MaxMREC;
    AppOpenID = m->MaxAppOpen;
}

// Builds a new listener for each load. Interstitial and rewarded failures lead to a timed retry;
// app-open has no failure handler, so its next load comes from a show attempt or from the
// displayed and dismissed steps.
sdk::AdListener AdNetworkAppLovin::fullScreenListener(AdFormat format) {
    engine::Ref<AdNetworkAppLovin> self(this);
    sdk::AdListener l;
    // The revenue record is copied into the queued step, since the SDK's reference need not
    // outlive the callback.
    l.paid = [self, format](const sdk::AdRevenue& r) {
        queue(self, [r, format](AdNetworkAppLovin& a) { a.OnPaid(r, format); });
    };
    switch (format) {
    case AdFormat::Interstitial:
        l.failed = [self](const sdk::AdError&) {
            queue(self, [](AdNetworkAppLovin& a) { a.Interstitial_OnAdLoadFailedEvent(); });
        };
        l.closed = [self] {
            queue(self, [](AdNetworkAppLovin& a) { a.Interstitial_OnAdHiddenEvent(); });
        };
        break;
    case AdFormat::Rewarded:
        l.failed = [self](const sdk::AdError&) {
            queue(self, [](AdNetworkAppLovin& a) { a.Rewarded_OnAdLoadFailedEvent(); });
        };
        l.closed = [self] {
            queue(self, [](AdNetworkAppLovin& a) { a.Rewarded_OnAdHiddenEvent(); });
        };
        l.reward = [self] {
            queue(self, [](AdNetworkAppLovin& a) { a.Rewarded_OnAdReceivedRewardEvent(); });
        };
        break;
    default: // app-open
        l.opened = [self] {
            queue(self, [](AdNetworkAppLovin& a) { a.AppOpen_OnAdDisplayedEvent(); });
        };
        l.closed = [self] {
            queue(self, [](AdNetworkAppLovin& a) { a.OnAppOpenDismissedEvent(); });
        };
        break;
    }
    return l;
}

void AdNetworkAppLovin::OnPaid(const sdk::AdRevenue& r, AdFormat format) {
    // An empty test name is passed on as no value, so the report can tell "no test" from a named
    // one.
    AnalyticsManager::ReportRevenue_Applovin(
        MaxAdInfo{r.AdUnit, r.NetworkName, r.Revenue,
                  r.WaterfallTestName.empty() ? std::nullopt
                                              : std::optional<std::string>(r.WaterfallTestName)},
        format);
}

// --- banner and medium rectangle ---

sdk::AdListener AdNetworkAppLovin::slotListener(void (AdNetworkAppLovin::*loaded)(),
                                                void (AdNetworkAppLovin::*failed)(),
                                                AdFormat format) {
    // The two member pointers let banner and medium rectangle share one listener shape; the ad id
    // passed to loaded is dropped because each slot's id is already kept in banner_ or mrec_.
    engine::Ref<AdNetworkAppLovin> self(this);
    sdk::AdListener l;
    l.loaded = [self, loaded](int) {
        queue(self, [loaded](AdNetworkAppLovin& a) { (a.*loaded)(); });
    };
    l.failed = [self, failed](const sdk::AdError&) {
        queue(self, [failed](AdNetworkAppLovin& a) { (a.*failed)(); });
    };
    l.paid = [self, format](const sdk::AdRevenue& r) {
        queue(self, [r, format](AdNetworkAppLovin& a) { a.OnPaid(r, format); });
    };
    return l;
}

// Needs BannerID, so it belongs after AssignIDs. The created flag makes repeated calls harmless
// until DestroyBanner clears it.
void AdNetworkAppLovin::InitializeBannerAds() {
    if (BannerCreated) return;
    AdsManager* m = manager();
    sdk::AdListener l =
        slotListener(&AdNetworkAppLovin::Banner_OnAdLoadedEvent,
                     &AdNetworkAppLovin::Banner_OnAdLoadFailedEvent, AdFormat::Banner);
    // With no manager this falls back to BottomCenter, passed to the SDK as 7.
    int position = int(m ? m->MaxBannerPos() : MaxAdPosition::BottomCenter);
    banner_ = sdk().createBanner(sdk::AdKind::Banner, BannerID, position, std::move(l));
    sdk().setOption("banner_extra", {{"adaptive_banner", "true"}});
    sdk().setOption("banner_color", {0, 0, 0, 1});
    sdk().loadBanner(banner_);
    sdk().startAutoRefresh(banner_);
    BannerCreated = true;
    // The screen is always landscape: a half-width banner is 320 wide.
    if (m && m->BannerSize == BannerWidth::Half) sdk().setOption("banner_width", 320);
}

// Creates the slot as a side effect: the first call after initialisation starts the load and
// answers false, and later calls answer BannerLoaded, which the queued load results set. After
// DestroyBanner the next call creates a new slot.
bool AdNetworkAppLovin::HasBanner() {
    if (BannerCreated) return BannerLoaded;
    if (isInitialized) InitializeBannerAds();
    return false;
}

void AdNetworkAppLovin::Banner_OnAdLoadedEvent() {
    BannerLoaded = true;
    if (AdsManager* m = manager(); m && m->OnMaxBannerLoaded) m->OnMaxBannerLoaded();
}

void AdNetworkAppLovin::Banner_OnAdLoadFailedEvent() {
    BannerLoaded = false;
    if (AdsManager* m = manager(); m && m->OnMaxBannerFailed) m->OnMaxBannerFailed();
}

void AdNetworkAppLovin::ShowBanner() {
    if (banner_) sdk().showBanner(banner_);
}

void AdNetworkAppLovin::HideBanner() {
    if (isInitialized && BannerCreated) sdk().hideBanner(banner_);
}

// Both flags and the slot id are reset together, so ShowBanner then does nothing and HasBanner is
// free to create again.
void AdNetworkAppLovin::DestroyBanner() {
    if (!isInitialized) return;
    BannerLoaded = false;
    if (BannerCreated) {
        BannerCreated = false;
        sdk().destroy(banner_);
        banner_ = 0;
    }
}

void AdNetworkAppLovin::InitializeMRECAds() {
    if (MRECCreated) return;
    AdsManager* m = manager();
    sdk::AdListener l = slotListener(&AdNetworkAppLovin::MREC_OnAdLoadedEvent,
                                     &AdNetworkAppLovin::MREC_OnAdLoadFailedEvent, AdFormat::MREC);
    // The fallback without a manager is BottomLeft, value 6, where the banner's is bottom centre.
    int position = int(m ? m->MaxMrecPos() : MaxAdPosition::BottomLeft);
    mrec_ = sdk().createBanner(sdk::AdKind::MREC, MRECID, position, std::move(l));
    sdk().startAutoRefresh(mrec_);
    sdk().loadBanner(mrec_);
    MRECCreated = true;
}

// Follows the same create-on-first-ask pattern as HasBanner, so a false answer may mean that
// loading has only just begun.
bool AdNetworkAppLovin::HasMREC() {
    if (MRECCreated) return MRECLoaded;
    if (isInitialized) InitializeMRECAds();
    return false;
}

void AdNetworkAppLovin::MREC_OnAdLoadedEvent() {
    MRECLoaded = true;
    if (AdsManager* m = manager(); m && m->OnMaxMRECLoaded) m->OnMaxMRECLoaded();
}

void AdNetworkAppLovin::MREC_OnAdLoadFailedEvent() {
    MRECLoaded = false;
    if (AdsManager* m = manager(); m && m->OnMaxMRECFailed) m->OnMaxMRECFailed();
}

void AdNetworkAppLovin::ShowMREC() {
    if (mrec_) sdk().showBanner(mrec_);
}

void AdNetworkAppLovin::HideMREC() {
    if (isInitialized && MRECCreated) sdk().hideBanner(mrec_);
}

void AdNetworkAppLovin::DestroyMREC() {
    if (!isInitialized) return;
    MRECLoaded = false;
    if (MRECCreated) {
        MRECCreated = false;
        sdk().destroy(mrec_);
        mrec_ = 0;
    }
}

// --- interstitial and rewarded ---

void AdNetworkAppLovin::InitializeInterstitialAds() {
    RequestInterstitial();
}

void AdNetworkAppLovin::RequestInterstitial() {
    sdk().load(sdk::AdKind::Interstitial, InterstitialID,
               fullScreenListener(AdFormat::Interstitial));
}

// Finding an ad ready is what ends a run of failures: the attempt counter returns to 0 here, so
// the next failure starts again from the shortest delay. A request made here still answers false,
// as its result arrives later.
bool AdNetworkAppLovin::HasInterstitial(bool doRequest) {
    if (!isInitialized) return false;
    if (sdk().readyAdOf(InterstitialID)) {
        interAttempt = 0;
        return true;
    }
    if (doRequest) RequestInterstitial();
    return false;
}

void AdNetworkAppLovin::ShowInterstitial() {
    if (auto ad = sdk().readyAdOf(InterstitialID)) sdk().show(*ad);
}

// An interstitial has no reward callback in its listener, so any reward tied to it is granted on
// closing. The next load is requested last.
void AdNetworkAppLovin::Interstitial_OnAdHiddenEvent() {
    AdsManager* m = manager();
    AnalyticsManager::ReportPlacementEvent(AdNetwork::Applovin,
                                           m ? m->InterstitialType() : AdFormat::Interstitial);
    if (m) m->InvokeRewardIntersetial();
    RequestInterstitial();
}

// The counter is raised before the delay is computed: the first failure passes 1, the third in a
// row passes 3, giving a longer rest each time up to the cap.
void AdNetworkAppLovin::Interstitial_OnAdLoadFailedEvent() {
    ++interAttempt;
    startRoutine(RetryAfter(LoadBackoff::Delay(interAttempt), true));
}

// One routine serves both formats, the flag choosing which request follows the wait. A failure of
// that request comes back through the same failed step and starts a new wait.
engine::Routine AdNetworkAppLovin::RetryAfter(double seconds, bool interstitial) {
    co_await engine::wait(seconds);
    if (interstitial)
        RequestInterstitial();
    else
        RequestRewardedAd();
}

void AdNetworkAppLovin::InitializeRewardedAds() {
    RequestRewardedAd();
}

void AdNetworkAppLovin::RequestRewardedAd() {
    sdk().load(sdk::AdKind::Rewarded, RewardedID, fullScreenListener(AdFormat::Rewarded));
}

bool AdNetworkAppLovin::HasRewarded(bool doRequest) {
    if (!isInitialized) return false;
    if (sdk().readyAdOf(RewardedID)) {
        rewardAttempt = 0;
        return true;
    }
    if (doRequest) RequestRewardedAd();
    return false;
}

void AdNetworkAppLovin::ShowRewardedAd() {
    if (auto ad = sdk().readyAdOf(RewardedID)) sdk().show(*ad);
}

// Grants nothing: the reward comes from its own SDK event, so closing the ad without earning it
// only reports the placement and loads the next.
void AdNetworkAppLovin::Rewarded_OnAdHiddenEvent() {
    AnalyticsManager::ReportPlacementEvent(AdNetwork::Applovin, AdFormat::Rewarded);
    RequestRewardedAd();
}

void AdNetworkAppLovin::Rewarded_OnAdLoadFailedEvent() {
    ++rewardAttempt;
    startRoutine(RetryAfter(LoadBackoff::Delay(rewardAttempt), false));
}

void AdNetworkAppLovin::Rewarded_OnAdReceivedRewardEvent() {
    if (AdsManager* m = manager()) m->InvokeReward();
}

// --- app-open ---

void AdNetworkAppLovin::InitialiseAppOpenAd() {
    // The first load runs after this step, from the queue.
    ThreadDispatcher::Enqueue([self = engine::Ref<AdNetworkAppLovin>(this)] {
        if (self) self->LoadAppOpen();
    });
}

void AdNetworkAppLovin::LoadAppOpen() {
    sdk().load(sdk::AdKind::AppOpen, AppOpenID, fullScreenListener(AdFormat::AppOpen));
}

bool AdNetworkAppLovin::AppOpenReady() const {
    return sdk().readyAdOf(AppOpenID).has_value();
}

// When no ad is ready this call only starts a load and shows nothing; the caller has to ask again
// later.
void AdNetworkAppLovin::ShowAppOpenIfReady() {
    auto ad = sdk().readyAdOf(AppOpenID);
    if (!ad) {
        LoadAppOpen();
        return;
    }
    // Banners are hidden before the ad goes up; the displayed and dismissed steps call
    // ResumeAllBanners to bring them back.
    if (AdsManager* m = manager()) m->HideAllBanners();
    sdk().show(*ad);
}

void AdNetworkAppLovin::AppOpen_OnAdDisplayedEvent() {
    LoadAppOpen();
    if (AdsManager* m = manager()) m->ResumeAllBanners();
}

void AdNetworkAppLovin::OnAppOpenDismissedEvent() {
    LoadAppOpen();
    if (AdsManager* m = manager()) m->ResumeAllBanners();
}

// Registration happens during static initialisation, through this constant's initialiser. The slot
// ids and listening_ are not registered. isInitialized is inherited, so its pointer is to a member
// of AdNetworkBase, unlike the other fields.
static const bool adNetworkAppLovinRegistered =
    engine::reflect<AdNetworkAppLovin>("AdNetworkAppLovin")
        .field<bool>("isInitialized", &AdNetworkAppLovin::isInitialized)
        .field("BannerID", &AdNetworkAppLovin::BannerID)
        .field("MRECID", &AdNetworkAppLovin::MRECID)
        .field("InterstitialID", &AdNetworkAppLovin::InterstitialID)
        .field("RewardedID", &AdNetworkAppLovin::RewardedID)
        .field("AppOpenID", &AdNetworkAppLovin::AppOpenID)
        .field("BannerCreated", &AdNetworkAppLovin::BannerCreated)
        .field("BannerLoaded", &AdNetworkAppLovin::BannerLoaded)
        .field("MRECCreated", &AdNetworkAppLovin::MRECCreated)
        .field("MRECLoaded", &AdNetworkAppLovin::MRECLoaded)
        .field("interAttempt", &AdNetworkAppLovin::interAttempt)
        .field("rewardAttempt", &AdNetworkAppLovin::rewardAttempt)
        .done();

} // namespace game
