// AdsManager: the banner and the medium rectangle, their wanted-flags, the arbitration between
// the two networks' banners, and what full-screen overlays hide and bring back.
#include "game/ads/AdsManager.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdNetworkAdmob.h"
#include "game/ads/AdNetworkAppLovin.h"
#include "game/ads/FirebaseRemoteConfig.h"

namespace game {
namespace {

// One network's part in a show request; true when it showed its ad (the request is done).
struct Slot {
    // Read once when the request is made. A missing adapter gives false for all three, so
    // showInOrder calls neither function and the null pointer they captured is not dereferenced.
    bool created, loaded, initialized;
    std::function<void()> show, create;
};

// The first network in order shows a loaded ad, else creates one and passes the request on;
// the second shows a loaded ad or creates one.
void showInOrder(Slot admob, Slot max) {
    // Admob leads while the remote switch is on; otherwise the two change places, so the switch
    // takes effect at the next request.
    Slot order[2] = {admob, max};
    if (!FirebaseRemoteConfig::IsShowAdmobFirst) std::swap(order[0], order[1]);
    for (Slot& s : order) {
        // An ad that is created but still loading is neither shown nor created again; the request
        // moves on. With Admob first, initialised but without a banner, and MAX's banner loaded,
        // Admob starts creating its own and MAX's is shown in the same call.
        if (s.created && s.loaded) {
            s.show();
            return;
        }
        if (!s.created && s.initialized) s.create();
    }
}

} // namespace

// With ads switched off remotely this returns before touching BannerStatus. Otherwise the flag is
// set even if nothing can be shown yet, because the MAX load handlers read it later to decide
// between showing and hiding.
void AdsManager::ShowBanner() {
    if (!FirebaseRemoteConfig::IsShowAds) return;
    BannerStatus = true;
    AdNetworkAdmob* admob = Admob.get();
    AdNetworkAppLovin* max = Applovin.get();
    Slot a{admob && admob->BannerCreated, admob && admob->BannerLoaded,
           admob && admob->isInitialized, [admob] { admob->ShowBanner(); },
           [admob] { admob->RequestBanner(); }};
    Slot m{max && max->BannerCreated, max && max->BannerLoaded, max && max->isInitialized,
           [max] { max->ShowBanner(); }, [max] { max->InitializeBannerAds(); }};
    showInOrder(a, m);
}

// Clearing the flag first means that a MAX banner whose load ends after this call is hidden by
// OnMaxBannerLoaded instead of appearing. Both networks are told, since either may be the one on
// screen.
void AdsManager::HideBanner() {
    BannerStatus = false;
    if (AdNetworkAppLovin* max = Applovin.get()) max->HideBanner();
    if (AdNetworkAdmob* admob = Admob.get()) admob->HideBanner();
}

void AdsManager::DestroyBanner() {
    BannerStatus = false;
    if (AdNetworkAdmob* admob = Admob.get()) admob->DestroyBanner();
    if (AdNetworkAppLovin* max = Applovin.get()) max->DestroyBanner();
}

// An unchanged position and width cost nothing. Otherwise the new values are stored and both
// banners destroyed, so that a later ShowBanner creates one with them. The adapters are called
// directly instead of through DestroyBanner, which would clear BannerStatus.
void AdsManager::RepositionBanner(AdPosition pos, BannerWidth width) {
    if (pos == BannerPos && width == BannerSize) return;
    BannerPos = pos;
    BannerSize = width;
    if (AdNetworkAdmob* admob = Admob.get()) admob->DestroyBanner();
    if (AdNetworkAppLovin* max = Applovin.get()) max->DestroyBanner();
}

// Follows the same steps as ShowBanner with the rectangle's own flag and slots, so the two kinds
// of ad can be wanted independently.
void AdsManager::ShowMREC() {
    if (!FirebaseRemoteConfig::IsShowAds) return;
    MrecStatus = true;
    AdNetworkAdmob* admob = Admob.get();
    AdNetworkAppLovin* max = Applovin.get();
    Slot a{admob && admob->MRECCreated, admob && admob->MRECLoaded, admob && admob->isInitialized,
           [admob] { admob->ShowMREC(); }, [admob] { admob->RequestMREC(); }};
    Slot m{max && max->MRECCreated, max && max->MRECLoaded, max && max->isInitialized,
           [max] { max->ShowMREC(); }, [max] { max->InitializeMRECAds(); }};
    showInOrder(a, m);
}

void AdsManager::HideMREC() {
    MrecStatus = false;
    if (AdNetworkAdmob* admob = Admob.get()) admob->HideMREC();
    if (AdNetworkAppLovin* max = Applovin.get()) max->HideMREC();
}

void AdsManager::DestroyMREC() {
    MrecStatus = false;
    if (AdNetworkAdmob* admob = Admob.get()) admob->DestroyMREC();
    if (AdNetworkAppLovin* max = Applovin.get()) max->DestroyMREC();
}

// Goes through DestroyMREC, so the wanted-flag is cleared as well and the rectangle stays away
// until ShowMREC is called again.
void AdsManager::RepositionMREC(AdPosition newPos) {
    if (newPos == MrecPos) return;
    MrecPos = newPos;
    DestroyMREC();
}

// The wanted-flags must be copied before the two hide calls, which clear them; in the other order
// ResumeAllBanners would find nothing to bring back.
void AdsManager::HideAllBanners() {
    BannerWasActive = BannerStatus;
    MrecWasActive = MrecStatus;
    HideBanner();
    HideMREC();
}

// Goes through the ordinary show calls, so the remote switch and the network order are applied
// afresh, and a banner may come back from the other network than before.
void AdsManager::ResumeAllBanners() {
    if (BannerWasActive) ShowBanner();
    if (MrecWasActive) ShowMREC();
}

void AdsManager::InstallMaxBannerHandlers() {
    // The handlers hold a Ref instead of a bare pointer because a load can end after the manager
    // is gone; the check then drops the call.
    OnMaxBannerLoaded = [self = engine::Ref<AdsManager>(this)] {
        if (!self) return;
        // A loaded MAX banner takes the place of Admob's whatever the remote order says, so the
        // two are not on screen together.
        if (AdNetworkAdmob* admob = self->Admob.get()) admob->HideBanner();
        if (AdNetworkAppLovin* max = self->Applovin.get()) {
            if (self->BannerStatus)
                max->ShowBanner();
            else
                max->HideBanner();
        }
    };
    // The fallback in the other direction: MAX's banner is hidden, and Admob's is shown if one is
    // still wanted. Without an Admob adapter nothing replaces it.
    OnMaxBannerFailed = [self = engine::Ref<AdsManager>(this)] {
        if (!self) return;
        if (AdNetworkAppLovin* max = self->Applovin.get()) max->HideBanner();
        AdNetworkAdmob* admob = self->Admob.get();
        if (!admob) return;
        if (self->BannerStatus)
            admob->ShowBanner();
        else
            admob->HideBanner();
    };
}

// Runs during static initialisation. The names given here are the ones by which reflection finds
// the members, so renaming a string breaks its users even though the code still compiles.
// ShowInterstitial is overloaded and needs the cast to pick the form that takes just a placement
// name; ShowRewarded is bound to ShowRewardedByName, which supplies the null callback.
static const bool adsManagerBannersRegistered =
    engine::reflect<AdsManager>("AdsManager")
        .field("IsForFamily", &AdsManager::IsForFamily)
        .field("TestAds", &AdsManager::TestAds)
        .field("Admob", &AdsManager::Admob)
        .field("Applovin", &AdsManager::Applovin)
        .field("RemoteSettings", &AdsManager::RemoteSettings)
        .field("AppID", &AdsManager::AppID)
        .field("BannerIDs", &AdsManager::BannerIDs)
        .field("MrecIDs", &AdsManager::MrecIDs)
        .field("InterstitialIDs", &AdsManager::InterstitialIDs)
        .field("RewardedIDs", &AdsManager::RewardedIDs)
        .field("AppOpenIDs", &AdsManager::AppOpenIDs)
        .field("MaxSDKKey", &AdsManager::MaxSDKKey)
        .field("MaxBanner", &AdsManager::MaxBanner)
        .field("MaxMREC", &AdsManager::MaxMREC)
        .field("MaxInterstitial", &AdsManager::MaxInterstitial)
        .field("MaxRewarded", &AdsManager::MaxRewarded)
        .field("MaxAppOpen", &AdsManager::MaxAppOpen)
        .field("BannerSize", &AdsManager::BannerSize)
        .field("BannerPos", &AdsManager::BannerPos)
        .field("MrecPos", &AdsManager::MrecPos)
        .field("PrivacyPolicy", &AdsManager::PrivacyPolicy)
        .field("MoreGames", &AdsManager::MoreGames)
        .field("LoadinSplash", &AdsManager::LoadinSplash)
        .field("FillBar", &AdsManager::FillBar)
        .field("SceneLoadTime1", &AdsManager::SceneLoadTime1)
        .field("DebugTouches", &AdsManager::DebugTouches)
        .field("DebugHoldSeconds", &AdsManager::DebugHoldSeconds)
        .field("DebugWindowSeconds", &AdsManager::DebugWindowSeconds)
        .field("DebuggerCalls", &AdsManager::DebuggerCalls)
        .field("StoreLink", &AdsManager::StoreLink)
        .field("PackageName", &AdsManager::PackageName)
        .field("BannerStatus", &AdsManager::BannerStatus)
        .field("MrecStatus", &AdsManager::MrecStatus)
        .field("InterstitialTimer", &AdsManager::InterstitialTimer)
        .field("AppOpenTimer", &AdsManager::AppOpenTimer)
        .field("NextAppOpenDelay", &AdsManager::NextAppOpenDelay)
        .field("Obss", &AdsManager::Obss)
        .op("Initialize_AdNetworks", &AdsManager::Initialize_AdNetworks)
        .op("ShowInterstitial",
            static_cast<void (AdsManager::*)(const std::string&)>(&AdsManager::ShowInterstitial))
        .op("ShowRewarded", &AdsManager::ShowRewardedByName)
        .op("PowerUpCall", &AdsManager::PowerUpCall)
        .op("LoadingInterstitial", &AdsManager::LoadingInterstitial)
        .op("VisitPrivacyPolicy", &AdsManager::VisitPrivacyPolicy)
        .op("ShowAppOpen", &AdsManager::ShowAppOpen)
        .op("DebuggerOn", &AdsManager::DebuggerOn)
        .op("ShowBanner", &AdsManager::ShowBanner)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("DestroyBanner", &AdsManager::DestroyBanner)
        .op("ShowMREC", &AdsManager::ShowMREC)
        .op("HideMREC", &AdsManager::HideMREC)
        .op("DestroyMREC", &AdsManager::DestroyMREC)
        .op("HideAllBanners", &AdsManager::HideAllBanners)
        .op("ResumeAllBanners", &AdsManager::ResumeAllBanners)
        .done();

} // namespace game
