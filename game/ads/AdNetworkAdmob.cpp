/*
 * Runs AdMob's banner, medium rectangle, interstitial, rewarded and app-open ads behind one
 * adapter. Initialize starts the SDK, and its completion, queued for the main thread, sets
 * isInitialized and sends the first full-screen requests. Each format then takes the same path:
 * unitFor picks an id by the format's index, the request loads it with listeners that queue their
 * work through ThreadDispatcher, and the result either keeps the ad or moves the index on to the
 * next unit. The unit lists, banner positions and reward calls come from AdsManager, which is
 * looked up anew in each method and may be null.
 */
#include "game/ads/AdNetworkAdmob.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConsentChoice.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/ThreadDispatcher.h"
#include "game/services/AnalyticsManager.h"
#include "sdk/ads/AppStateNotifier.h"
#include "sdk/analytics/SecondaryAnalytics.h"

namespace game {
namespace {

using Step = std::function<void(AdNetworkAdmob&)>;

// Queues `step` for the main thread; the adapter may be gone by then.
void queue(const engine::Ref<AdNetworkAdmob>& self, Step step) {
    ThreadDispatcher::Enqueue([self, step = std::move(step)] {
        if (AdNetworkAdmob* adapter = self.get()) step(*adapter);
    });
}

} // namespace

sdk::AdNetworkService& AdNetworkAdmob::sdk() const {
    return sdk::AdNetworks::of(world()).admob();
}

AdsManager* AdNetworkAdmob::manager() const {
    return AdsManager::Instance();
}

std::optional<std::string>
AdNetworkAdmob::unitFor(AdFormat format, const std::vector<std::string>& list, int index) const {
    // In test mode the list and index are ignored, so even an empty list yields an id; the medium
    // rectangle borrows the banner's test unit.
    AdsManager* m = manager();
    if (m && m->TestAds)
        return AdConstants::GetAdmobTestID(format == AdFormat::MREC ? AdFormat::Banner : format);
    // An index past the end or a blank entry gives no id, and the callers then send no request:
    // with two units, index 2 ends here.
    if (index < 0 || std::size_t(index) >= list.size() || list[std::size_t(index)].empty())
        return std::nullopt;
    return list[std::size_t(index)];
}

nlohmann::ordered_json AdNetworkAdmob::CreateAdRequest() const {
    nlohmann::ordered_json extras = nlohmann::ordered_json::object();
    // A user who declined at the consent form gets non-personalised ads only.
    if (ConsentChoice::Declined())
        extras["npa"] = "1";
    else if (ConsentManager::CanShowPersonalizedAds())
        extras["npa"] = "0";
    // When the user has not declined and personalised ads are not allowed either, "npa" is left
    // out and the object stays empty.
    return extras;
}

// Builds the listener parts all formats share. The callbacks capture a Ref instead of this,
// because the SDK may call them after the adapter is gone. `record` points to a member, not to a
// copy, so a paid event reads the impression record when its queued step runs.
sdk::AdListener AdNetworkAdmob::marshalled(Step loaded, Step failed,
                                           AdImpressionData AdNetworkAdmob::*record) {
    engine::Ref<AdNetworkAdmob> self(this);
    sdk::AdListener l;
    l.loaded = [self, loaded](int) { queue(self, loaded); };
    l.failed = [self, failed](const sdk::AdError&) { queue(self, failed); };
    l.paid = [self, record](const sdk::AdRevenue& revenue) {
        queue(self, [revenue, record](AdNetworkAdmob& a) { a.OnPaid(revenue, record); });
    };
    return l;
}

void AdNetworkAdmob::OnPaid(const sdk::AdRevenue& revenue,
                            AdImpressionData AdNetworkAdmob::*record) {
    AnalyticsManager::ReportRevenue_Admob(
        AdValue{revenue.ValueMicros, revenue.Precision, revenue.CurrencyCode}, this->*record);
}

// --- initialisation ---

void AdNetworkAdmob::Initialize() {
    // Events come on the SDK's threads; this adapter marshals them itself.
    sdk().setOption("main_thread_events", false);
    engine::Ref<AdNetworkAdmob> self(this);
    sdk().initialize(
        [self] { queue(self, [](AdNetworkAdmob& a) { a.HandleInitCompleteAction(); }); });
    if (AdsManager* m = manager())
        sdk::AppStateNotifier::of(world()).subscribe(
            [ref = engine::Ref<AdsManager>(m)](sdk::AppState state) {
                // The SDK's thread: the manager only queues.
                if (AdsManager* manager = ref.get()) manager->OnAppStateChanged(state);
            });
}

void AdNetworkAdmob::HandleInitCompleteAction() {
    // Set before the requests and the success callback, because readyOrRequest, the Show methods
    // and the banner checks do nothing useful until it is true. Banners are not requested here;
    // they load on the first HasBanner or ShowBanner.
    isInitialized = true;
    RequestRewardedAd();
    RequestInterstitial();
    AdsManager* m = manager();
    // Family apps get no app-open ad at start; without a manager the ad is requested.
    if (!(m && m->IsForFamily)) RequestAppOpenAd();
    if (AdsManager::OnAdmobInitSuccess) AdsManager::OnAdmobInitSuccess();
}

// --- banner ---

bool AdNetworkAdmob::HasBanner() {
    // Polling is cheap: once a request is out, BannerCreated keeps later calls from starting
    // another, and they only report whether it has loaded. The call that starts the request
    // returns false.
    if (BannerCreated) return BannerLoaded;
    if (isInitialized) RequestBanner();
    return false;
}

void AdNetworkAdmob::RequestBanner() {
    if (BannerCreated) return;
    AdsManager* m = manager();
    std::optional<std::string> id =
        unitFor(AdFormat::Banner, m ? m->BannerIDs : std::vector<std::string>{}, bannerIndex);
    if (!id) return;
    // After a failed load the old view is still held, because the failure handler clears only
    // BannerCreated. It must be destroyed before its id is overwritten below.
    if (bannerView) sdk().destroy(bannerView);
    bannerImp = AdImpressionData(bannerIndex, *id, AdFormat::Banner);
    int position = int(m ? m->BannerPos : AdPosition::Bottom);
    bannerView = sdk().createBanner(
        sdk::AdKind::Banner, *id, position,
        marshalled([](AdNetworkAdmob& a) { a.BannerView_OnBannerAdLoaded(); },
                   [](AdNetworkAdmob& a) { a.BannerView_OnBannerAdLoadFailed(); },
                   &AdNetworkAdmob::bannerImp),
        true);
    sdk().loadBanner(bannerView, CreateAdRequest());
    sdk::SecondaryAnalytics::of(world()).TrackAdmobImpressions(*id, "banner_view");
    BannerCreated = true;
}

void AdNetworkAdmob::BannerView_OnBannerAdLoaded() {
    BannerLoaded = true;
    // A banner requested through HasBanner arrives before anyone asked to see it, so it is hidden
    // until ShowBanner sets BannerStatus.
    if (!BannerStatus && bannerView) sdk().hideBanner(bannerView);
}

void AdNetworkAdmob::BannerView_OnBannerAdLoadFailed() {
    BannerLoaded = false;
    ++bannerIndex;
    AdsManager* m = manager();
    if (m && std::size_t(bannerIndex) < m->BannerIDs.size()) {
        // RequestBanner returns at once while BannerCreated is set, so the flag must be cleared
        // before the next unit is tried. With three units, failures at index 0 and 1 lead to
        // requests for 1 and 2; the failure at 2 makes the index 3 and destroys the banner.
        BannerCreated = false;
        RequestBanner();
    } else {
        DestroyBanner();
    }
}

void AdNetworkAdmob::ShowBanner() {
    if (!isInitialized) return;
    // Recorded before the view is checked: when the banner still has to load, this flag is what
    // keeps the loaded handler from hiding it.
    BannerStatus = true;
    if (bannerView)
        sdk().showBanner(bannerView);
    else
        RequestBanner();
}

void AdNetworkAdmob::HideBanner() {
    if (bannerView) sdk().hideBanner(bannerView);
    BannerStatus = false;
}

void AdNetworkAdmob::DestroyBanner() {
    if (bannerView) {
        sdk().destroy(bannerView);
        bannerView = 0;
        BannerCreated = false;
    }
    // The next request starts again from the first unit, and its banner stays hidden until
    // ShowBanner is called.
    bannerIndex = 0;
    BannerStatus = false;
    BannerLoaded = false;
}

// --- medium rectangle ---

bool AdNetworkAdmob::HasMREC() {
    if (MRECCreated) return MRECLoaded;
    if (isInitialized) RequestMREC();
    return false;
}

void AdNetworkAdmob::RequestMREC() {
    if (MRECCreated) return;
    AdsManager* m = manager();
    std::optional<std::string> id =
        unitFor(AdFormat::MREC, m ? m->MrecIDs : std::vector<std::string>{}, mrecIndex);
    if (!id) return;
    if (mrecView) sdk().destroy(mrecView);
    mrecImp = AdImpressionData(mrecIndex, *id, AdFormat::MREC);
    int position = int(m ? m->MrecPos : AdPosition::BottomLeft);
    mrecView =
        sdk().createBanner(sdk::AdKind::MREC, *id, position,
                           marshalled([](AdNetworkAdmob& a) { a.MrecView_OnBannerAdLoaded(); },
                                      [](AdNetworkAdmob& a) { a.MrecView_OnBannerAdLoadFailed(); },
                                      &AdNetworkAdmob::mrecImp),
                           true);
    sdk().loadBanner(mrecView, CreateAdRequest());
    sdk::SecondaryAnalytics::of(world()).TrackAdmobImpressions(*id, "mrec_view");
    MRECCreated = true;
}

void AdNetworkAdmob::MrecView_OnBannerAdLoaded() {
    MRECLoaded = true;
    AdsManager* m = manager();
    // Whether the rectangle should be visible is kept in the manager's MrecStatus, not in this
    // adapter as for the banner; with no manager it is hidden on load.
    if (!(m && m->MrecStatus) && mrecView) sdk().hideBanner(mrecView);
}

void AdNetworkAdmob::MrecView_OnBannerAdLoadFailed() {
    MRECLoaded = false;
    ++mrecIndex;
    AdsManager* m = manager();
    if (m && std::size_t(mrecIndex) < m->MrecIDs.size()) {
        MRECCreated = false;
        RequestMREC();
    } else if (m) {
        // After the last unit the teardown goes through the manager when there is one, since it
        // holds the visibility state; otherwise the adapter tears down its own view.
        m->DestroyMREC();
    } else {
        DestroyMREC();
    }
}

void AdNetworkAdmob::ShowMREC() {
    if (!isInitialized) return;
    if (mrecView)
        sdk().showBanner(mrecView);
    else
        RequestMREC();
}

void AdNetworkAdmob::HideMREC() {
    if (mrecView) sdk().hideBanner(mrecView);
}

void AdNetworkAdmob::DestroyMREC() {
    if (mrecView) {
        sdk().destroy(mrecView);
        mrecView = 0;
        MRECCreated = false;
    }
    mrecIndex = 0;
    MRECLoaded = false;
}

// --- interstitial ---

bool AdNetworkAdmob::readyOrRequest(int ad, bool doRequest, Request request) {
    // Common test behind HasInterstitial and HasRewarded. A request started here cannot be ready
    // yet, so the answer is still false; with doRequest false the call has no side effect. An ad
    // id of 0 means none is held.
    if (!isInitialized) return false;
    if (ad && sdk().isReady(ad)) return true;
    if (doRequest) (this->*request)();
    return false;
}

bool AdNetworkAdmob::HasInterstitial(bool doRequest) {
    return readyOrRequest(interstitialAd, doRequest, &AdNetworkAdmob::RequestInterstitial);
}

void AdNetworkAdmob::RequestInterstitial() {
    AdsManager* m = manager();
    std::optional<std::string> id = unitFor(
        AdFormat::Interstitial, m ? m->InterstitialIDs : std::vector<std::string>{}, interIndex);
    if (!id) return;
    // The unit id is kept because the load callback reports it to the secondary analytics, after
    // this method has returned.
    interAdUnitId = *id;
    interBackoff_.Requested();
    if (interstitialAd) sdk().destroy(interstitialAd); // the id stays until the next load
    interImp = AdImpressionData(interIndex, *id, AdFormat::Interstitial);
    engine::Ref<AdNetworkAdmob> self(this);
    // The two empty steps are placeholders: loaded and failed must both be replaced below, since
    // calling an empty std::function throws. Only the paid callback is kept from marshalled.
    sdk::AdListener l = marshalled({}, {}, &AdNetworkAdmob::interImp);
    l.loaded = [self](int ad) {
        queue(self, [ad](AdNetworkAdmob& a) { a.InterstitialLoadCallback(ad, std::nullopt); });
    };
    l.failed = [self](const sdk::AdError& e) {
        // A failure travels the same path as a success, with ad id 0 and the error filled in.
        queue(self, [e](AdNetworkAdmob& a) { a.InterstitialLoadCallback(0, e); });
    };
    l.impression = [self] {
        queue(self, [](AdNetworkAdmob& a) { a.InterstitialAd_OnAdImpressionRecorded(); });
    };
    l.closed = [self] {
        queue(self, [](AdNetworkAdmob& a) { a.InterstitialAd_OnAdFullScreenContentClosed(); });
    };
    sdk().load(sdk::AdKind::Interstitial, *id, std::move(l), CreateAdRequest());
}

// A full-screen load's result: the ad is kept and tracked, or the next unit of the list is
// tried, and after the last the index rests at 0 and a new pass starts after a growing rest.
void AdNetworkAdmob::loadResult(int ad, bool failed, int& held, int& index,
                                std::vector<std::string> AdsManager::*list, const std::string& unit,
                                const char* kind, LoadBackoff& backoff, Request request) {
    // `held` and `index` are references to the adapter's own members, so one body serves
    // interstitial and rewarded ads. An ad counts as loaded only with no error and a non-zero id.
    if (!failed && ad) {
        held = ad;
        backoff.Succeeded();
        sdk::SecondaryAnalytics::of(world()).TrackAdmobImpressions(unit, kind);
        return;
    }
    ++index;
    AdsManager* m = manager();
    // With three units, failures at index 0 and 1 request units 1 and 2 at once. The third failure
    // makes the index 3, which is past the end, so it returns to 0 and RetryPass waits before
    // trying unit 0. Without a manager the first failure already leads to the wait.
    if (m && std::size_t(index) < (m->*list).size()) {
        (this->*request)();
        return;
    }
    index = 0;
    startRoutine(RetryPass(backoff.Failed(), backoff, request));
}

engine::Routine AdNetworkAdmob::RetryPass(double seconds, LoadBackoff& backoff, Request request) {
    // The ticket is taken before the wait and checked after it, so the backoff can call off this
    // pass if it is no longer due by then. The request must not be sent without that check.
    const std::uint64_t ticket = backoff.Ticket();
    co_await engine::wait(seconds);
    if (backoff.StillDue(ticket)) (this->*request)();
}

void AdNetworkAdmob::InterstitialLoadCallback(int ad, std::optional<sdk::AdError> error) {
    loadResult(ad, error.has_value(), interstitialAd, interIndex, &AdsManager::InterstitialIDs,
               interAdUnitId, "interstitial", interBackoff_, &AdNetworkAdmob::RequestInterstitial);
}

void AdNetworkAdmob::ShowInterstitial() {
    if (interstitialAd) sdk().show(interstitialAd);
}

void AdNetworkAdmob::InterstitialAd_OnAdImpressionRecorded() {
    AdsManager* m = manager();
    // The manager says which format this showing counts as, because an interstitial may be
    // standing in for a rewarded video.
    AnalyticsManager::ReportPlacementEvent(AdNetwork::Admob,
                                           m ? m->InterstitialType() : AdFormat::Interstitial);
}

void AdNetworkAdmob::InterstitialAd_OnAdFullScreenContentClosed() {
    // The manager is told on closing, before the next ad is requested. The index then returns to 0
    // so that the new load tries the first unit again, whichever unit supplied the last ad.
    if (AdsManager* m = manager()) m->InvokeRewardIntersetial();
    interIndex = 0;
    RequestInterstitial();
}

// --- rewarded ---

bool AdNetworkAdmob::HasRewarded(bool doRequest) {
    return readyOrRequest(rewardedAd, doRequest, &AdNetworkAdmob::RequestRewardedAd);
}

void AdNetworkAdmob::RequestRewardedAd() {
    AdsManager* m = manager();
    std::optional<std::string> id =
        unitFor(AdFormat::Rewarded, m ? m->RewardedIDs : std::vector<std::string>{}, rewardIndex);
    if (!id) return;
    rewardAdUnitId = *id;
    rewardBackoff_.Requested();
    if (rewardedAd) sdk().destroy(rewardedAd);
    rewardedImp = AdImpressionData(rewardIndex, *id, AdFormat::Rewarded);
    engine::Ref<AdNetworkAdmob> self(this);
    sdk::AdListener l = marshalled({}, {}, &AdNetworkAdmob::rewardedImp);
    l.loaded = [self](int ad) {
        queue(self, [ad](AdNetworkAdmob& a) { a.RewardedLoadCallback(ad, std::nullopt); });
    };
    l.failed = [self](const sdk::AdError& e) {
        queue(self, [e](AdNetworkAdmob& a) { a.RewardedLoadCallback(0, e); });
    };
    l.impression = [self] {
        queue(self, [](AdNetworkAdmob& a) { a.RewardedAd_OnAdImpressionRecorded(); });
    };
    l.reward = [self] {
        queue(self, [](AdNetworkAdmob& a) { a.RewardedAd_OnUserEarnedReward(); });
    };
    l.closed = [self] {
        queue(self, [](AdNetworkAdmob& a) { a.RewardedAd_OnAdFullScreenContentClosed(); });
    };
    sdk().load(sdk::AdKind::Rewarded, *id, std::move(l), CreateAdRequest());
}

void AdNetworkAdmob::RewardedLoadCallback(int ad, std::optional<sdk::AdError> error) {
    loadResult(ad, error.has_value(), rewardedAd, rewardIndex, &AdsManager::RewardedIDs,
               rewardAdUnitId, "rewarded", rewardBackoff_, &AdNetworkAdmob::RequestRewardedAd);
}

void AdNetworkAdmob::ShowRewardedAd() {
    if (rewardedAd) sdk().show(rewardedAd);
}

void AdNetworkAdmob::RewardedAd_OnAdImpressionRecorded() {
    AnalyticsManager::ReportPlacementEvent(AdNetwork::Admob, AdFormat::Rewarded);
}

void AdNetworkAdmob::RewardedAd_OnUserEarnedReward() {
    // The reward is given from this event alone; closing the ad only prepares the next one.
    if (AdsManager* m = manager()) m->InvokeReward();
}

void AdNetworkAdmob::RewardedAd_OnAdFullScreenContentClosed() {
    rewardIndex = 0;
    RequestRewardedAd();
}

// --- app-open ---

void AdNetworkAdmob::RequestAppOpenAd() {
    AdsManager* m = manager();
    std::optional<std::string> id =
        unitFor(AdFormat::AppOpen, m ? m->AppOpenIDs : std::vector<std::string>{}, appOpenIndex);
    if (!id) return;
    // Stays true until AppOpenResponse runs, so that ShowAppOpen does not send a second request
    // while this one is pending.
    LoadingAppOpen = true;
    appOpenImp = AdImpressionData(appOpenIndex, *id, AdFormat::AppOpen);
    if (appOpenAd) {
        sdk().destroy(appOpenAd);
        appOpenAd = 0;
    }
    engine::Ref<AdNetworkAdmob> self(this);
    sdk::AdListener l = marshalled({}, {}, &AdNetworkAdmob::appOpenImp);
    l.loaded = [self](int ad) {
        queue(self, [ad](AdNetworkAdmob& a) { a.AppOpenResponse(ad, std::nullopt); });
    };
    l.failed = [self](const sdk::AdError& e) {
        queue(self, [e](AdNetworkAdmob& a) { a.AppOpenResponse(0, e); });
    };
    l.opened = [self] {
        queue(self, [](AdNetworkAdmob& a) { a.AppOpenAd_OnAdFullScreenContentOpened(); });
    };
    l.closed = [self] {
        queue(self, [](AdNetworkAdmob& a) { a.AppOpenAd_OnAdFullScreenContentClosed(); });
    };
    // App-open is the one format here that listens for a failed show; it moves on to the next unit
    // as after a failed load.
    l.showFailed = [self](const sdk::AdError&) {
        queue(self, [](AdNetworkAdmob& a) { a.AppOpenAd_OnAdFullScreenContentFailed(); });
    };
    sdk().load(sdk::AdKind::AppOpen, *id, std::move(l), CreateAdRequest());
}

void AdNetworkAdmob::AppOpenResponse(int ad, std::optional<sdk::AdError> error) {
    LoadingAppOpen = false;
    if (!error && ad) {
        appOpenAd = ad;
        if (ShowAppOpenOnLoad) {
            // Cleared before showing, so the wish to show on load is used once and later ads wait
            // for an explicit ShowAppOpen.
            ShowAppOpenOnLoad = false;
            ShowAppOpen();
        }
        return;
    }
    LoadNextAppOpen();
}

void AdNetworkAdmob::LoadNextAppOpen() {
    // Drops the held ad and the showing flag first, so the next request starts clean. After the
    // last unit the index returns to 0 and no retry is scheduled, unlike for interstitial and
    // rewarded ads; a later ShowAppOpen asks again.
    DestroyAppOpen();
    ++appOpenIndex;
    AdsManager* m = manager();
    if (m && std::size_t(appOpenIndex) < m->AppOpenIDs.size())
        RequestAppOpenAd();
    else
        appOpenIndex = 0;
}

void AdNetworkAdmob::ShowAppOpen() {
    if (!isInitialized || m_IsShowingAppOpenAd) return;
    if (appOpenAd) {
        // Banners are hidden before the ad covers the screen, and the closed handler brings them
        // back through ResumeAllBanners.
        if (AdsManager* m = manager()) m->HideAllBanners();
        sdk().show(appOpenAd);
    } else if (!LoadingAppOpen) {
        // This only starts a load; the ad is shown on arrival only if ShowAppOpenOnLoad is set.
        RequestAppOpenAd();
    }
}

void AdNetworkAdmob::AppOpenAd_OnAdFullScreenContentOpened() {
    m_IsShowingAppOpenAd = true;
}

void AdNetworkAdmob::AppOpenAd_OnAdFullScreenContentClosed() {
    appOpenIndex = 0;
    // Clears the showing flag and the used ad before the next request; while the flag is set,
    // ShowAppOpen returns without doing anything.
    DestroyAppOpen();
    RequestAppOpenAd();
    if (AdsManager* m = manager()) m->ResumeAllBanners();
}

void AdNetworkAdmob::AppOpenAd_OnAdFullScreenContentFailed() {
    LoadNextAppOpen();
}

void AdNetworkAdmob::DestroyAppOpen() {
    m_IsShowingAppOpenAd = false;
    if (appOpenAd) {
        sdk().destroy(appOpenAd);
        appOpenAd = 0;
    }
}

// Runs during static initialisation and makes the indices and status flags known to reflection by
// name. The SDK's ad and view ids are not registered, nor are LoadingAppOpen and
// m_IsShowingAppOpenAd.
static const bool adNetworkAdmobRegistered =
    engine::reflect<AdNetworkAdmob>("AdNetworkAdmob")
        .field<bool>("isInitialized", &AdNetworkAdmob::isInitialized)
        .field("bannerIndex", &AdNetworkAdmob::bannerIndex)
        .field("mrecIndex", &AdNetworkAdmob::mrecIndex)
        .field("interIndex", &AdNetworkAdmob::interIndex)
        .field("rewardIndex", &AdNetworkAdmob::rewardIndex)
        .field("appOpenIndex", &AdNetworkAdmob::appOpenIndex)
        .field("BannerStatus", &AdNetworkAdmob::BannerStatus)
        .field("ShowAppOpenOnLoad", &AdNetworkAdmob::ShowAppOpenOnLoad)
        .field("BannerCreated", &AdNetworkAdmob::BannerCreated)
        .field("BannerLoaded", &AdNetworkAdmob::BannerLoaded)
        .field("MRECCreated", &AdNetworkAdmob::MRECCreated)
        .field("MRECLoaded", &AdNetworkAdmob::MRECLoaded)
        .done();

} // namespace game
