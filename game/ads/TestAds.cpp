/*
 * Backs a test panel whose buttons drive the ad layer by hand. Apart from the consent button, each
 * handler goes through withManager, which looks the manager up on every press, so the panel keeps
 * no pointer that could go stale. ShowConsentForm calls ConsentManager directly and works without
 * a manager. The rewarded button also keeps a visible count of the rewards granted.
 */
#include "game/ads/TestAds.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/MonetizationLogger.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {
namespace {
// Runs `call` on the live manager; without one the panel's buttons do nothing.
template <class F>
void withManager(F call) {
    if (AdsManager* m = AdsManager::Instance()) call(*m);
}
} // namespace

void TestAds::ShowConsentForm() {
    AdsManager* m = AdsManager::Instance();
    // Without a manager the request runs without debug settings; the under-age tag is false here
    // whatever the manager's IsForFamily says. If another request is in flight, this one is
    // dropped and logs nothing. The message is copied into the queued work because the reference
    // may not outlive the callback.
    ConsentManager::GatherConsent(
        m && m->TestAds, false, [](sdk::ConsentStatus, const std::string& message) {
            ThreadDispatcher::Enqueue([message] { MonetizationLogger::Log(message); });
        });
}

void TestAds::ShowInterstitial() {
    withManager([](AdsManager& m) { m.ShowInterstitial("TestAds"); });
}

void TestAds::ShowRewarded() {
    // self is carried through both lambdas because the reward arrives after this call and the
    // panel may have been closed by then.
    withManager([self = engine::Ref<TestAds>(this)](AdsManager& m) {
        m.ShowRewarded(
            [self] {
                if (!self) return;
                // Counts even when no label is set, so the third reward makes 3 and the label, if
                // there is one, reads "Reward Count : 3".
                ++self->rewardCount;
                if (engine::Text* label = self->RewardCounter.get())
                    label->setText("Reward Count : " + std::to_string(self->rewardCount));
            },
            "TestAds_Count");
    });
}

void TestAds::BannerShow() {
    withManager([](AdsManager& m) { m.ShowBanner(); });
}
void TestAds::BannerHide() {
    withManager([](AdsManager& m) { m.HideBanner(); });
}
void TestAds::BannerDestroy() {
    withManager([](AdsManager& m) { m.DestroyBanner(); });
}
void TestAds::MrecShow() {
    withManager([](AdsManager& m) { m.ShowMREC(); });
}
void TestAds::MrecHide() {
    withManager([](AdsManager& m) { m.HideMREC(); });
}
void TestAds::MrecDestroy() {
    withManager([](AdsManager& m) { m.DestroyMREC(); });
}
void TestAds::ShowAppOpen() {
    withManager([](AdsManager& m) { m.ShowAppOpen(); });
}
void TestAds::ShowPrivacyPolicy() {
    withManager([](AdsManager& m) { m.VisitPrivacyPolicy(); });
}

// The strings are the names under which fields and operations are looked up, so changing one here
// breaks whatever still uses the old name.
static const bool testAdsRegistered = engine::reflect<TestAds>("TestAds")
                                          .field("RewardCounter", &TestAds::RewardCounter)
                                          .field("rewardCount", &TestAds::rewardCount)
                                          .op("ShowConsentForm", &TestAds::ShowConsentForm)
                                          .op("ShowInterstitial", &TestAds::ShowInterstitial)
                                          .op("ShowRewarded", &TestAds::ShowRewarded)
                                          .op("BannerShow", &TestAds::BannerShow)
                                          .op("BannerHide", &TestAds::BannerHide)
                                          .op("BannerDestroy", &TestAds::BannerDestroy)
                                          .op("MrecShow", &TestAds::MrecShow)
                                          .op("MrecHide", &TestAds::MrecHide)
                                          .op("MrecDestroy", &TestAds::MrecDestroy)
                                          .op("ShowAppOpen", &TestAds::ShowAppOpen)
                                          .op("ShowPrivacyPolicy", &TestAds::ShowPrivacyPolicy)
                                          .done();

} // namespace game
