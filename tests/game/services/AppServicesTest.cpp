// Firebase start-up, push messages and toasts.
#include "game/services/MobileToast.h"

#include "tests/game/ads/AdsWorld.h"

#include <gtest/gtest.h>

namespace {

using game::FirebaseManager;
using testing_support::AdsWorld;

TEST(FirebaseManager, ASecondInstanceRemovesItsOwnObject) {
    AdsWorld w;
    auto& first = w.t->create("Firebase").add<FirebaseManager>();
    engine::SceneObject& second = w.t->create("Firebase again");
    second.add<FirebaseManager>();
    // The duplicate is gone after one step, so the test looks it up by name afterwards; the
    // reference to it must not be used any more.
    w.t.step();
    EXPECT_EQ(FirebaseManager::Instance(), &first);
    EXPECT_EQ(w.t->findByName("Firebase again"), nullptr);
}

TEST(FirebaseManager, ReadyOnlyAfterASuccessfulCheckWithEverythingStartedBeforeTheFlag) {
    AdsWorld w(R"({"firebase": {"check_seconds": 0.5, "token": "secret-token",
                   "messages": [{"from": "/topics/offers", "at": 2}]}})");
    auto& manager = w.t->create("Firebase").add<FirebaseManager>();
    manager.Initialize();
    // The check takes 0.5 s: at 0.4 s the flag must still be down, and at 0.6 s it must be up with
    // the app set, collection enabled and messaging subscribed.
    w.t.runFor(0.4);
    EXPECT_FALSE(FirebaseManager::hasInitialized);
    w.t.runFor(0.2);
    ASSERT_TRUE(FirebaseManager::hasInitialized);
    EXPECT_EQ(manager.app, &sdk::FirebaseApp::of(w.t.world()));
    EXPECT_TRUE(manager.app->AnalyticsCollectionEnabled());
    EXPECT_TRUE(manager.app->ReportUncaughtExceptionsAsFatal());
    EXPECT_TRUE(manager.app->messagingSubscribed());
    // This brings the total to 2.6 s, past the message due at 2.
    w.t.runFor(2);
    EXPECT_TRUE(w.logged("Received Registration Token: "));
    EXPECT_TRUE(w.logged("Received a new message from: /topics/offers"));
    // The log may say that a token arrived but must not contain its value, so every line is
    // searched, not just the one announcing it.
    for (const std::string& line : w.log)
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;

    manager.Initialize(); // the flag drops until the new check answers
    EXPECT_FALSE(FirebaseManager::hasInitialized);
}

// The answer arrives but is not a success, so the flag stays down, app stays null and messaging is
// never subscribed, even after 2 s.
TEST(FirebaseManager, AnUnavailableCheckLeavesFirebaseIdle) {
    AdsWorld w(R"({"firebase": {"dependency_status": "update_required"}})");
    auto& manager = w.t->create("Firebase").add<FirebaseManager>();
    manager.Initialize();
    w.t.runFor(2);
    EXPECT_FALSE(FirebaseManager::hasInitialized);
    EXPECT_EQ(manager.app, nullptr);
    EXPECT_FALSE(sdk::FirebaseApp::of(w.t.world()).messagingSubscribed());
}

TEST(MobileToast, ShortAndLongToastsFloatForTheirTimesAndNothingHappensWithoutAnActivity) {
    AdsWorld w;
    game::MobileToast::Show("Sorry, No Internet Connection!", true);
    game::MobileToast::Show("Debug Mode Enabled", false);
    EXPECT_TRUE(
        w.traced({{"kind", "toast"}, {"text", "Sorry, No Internet Connection!"}, {"long", true}}));
    EXPECT_EQ(sdk::visibleToasts(w.t.world()).size(), 2u);
    // Both toasts start together. At 2.1 s the short one has gone and the long one remains; at 3.6
    // s the long one has gone too.
    w.t.runFor(2.1);
    auto shown = sdk::visibleToasts(w.t.world());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Sorry, No Internet Connection!");
    w.t.runFor(1.5);
    EXPECT_TRUE(sdk::visibleToasts(w.t.world()).empty());

    // Without an activity, Show returns quietly: it leaves no trace record and no visible toast.
    w.settings(R"({"android": {"activity": false}})");
    game::MobileToast::Show("unseen", false);
    EXPECT_FALSE(w.traced({{"kind", "toast"}, {"text", "unseen"}}));
    EXPECT_TRUE(sdk::visibleToasts(w.t.world()).empty());
}

} // namespace
