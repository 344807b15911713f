// The simulated ad networks: fill shares spread evenly, failures offline, the order of a
// showing's callbacks, banner revenue once per load, and callbacks off the main thread.
#include "sdk/ads/AdNetworkService.h"
#include "sdk/ads/AppStateNotifier.h"

#include "engine/scene/WorldSettings.h"
#include "engine/trace/Trace.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using sdk::AdKind;
using testing_support::TestWorld;

// Records what the ad callbacks report. `heard` and `threads` grow together, one entry a callback,
// and the tests read them after step() or runFor() has returned.
struct Fixture {
    TestWorld t;
    // Taken from the world of `t`, which therefore has to be declared first.
    sdk::AdNetworkService& admob = sdk::AdNetworks::of(t.world()).admob();
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;

    explicit Fixture(const char* settings = "{}") {
        // Applied after the service was fetched but before a test loads an ad, so the tests rely
        // on settings being read at that later point.
        t->system<engine::WorldSettings>().overlay(engine::Json::parse(settings));
    }
    // Gives back a callback and records nothing yet. Where the text depends on the callback's
    // argument, listener() calls the result at once, hence the second pair of parentheses. The
    // callback holds `this`, so the fixture must outlive it.
    std::function<void()> note(std::string what) {
        return [this, what] {
            heard.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    }
    sdk::AdListener listener() {
        sdk::AdListener l;
        l.loaded = [this](int) { note("loaded")(); };
        l.failed = [this](const sdk::AdError& e) { note("failed: " + e.Message)(); };
        l.opened = note("opened");
        l.impression = note("impression");
        l.paid = [this](const sdk::AdRevenue& r) {
            note("paid " + std::to_string(r.ValueMicros) + " " + r.CurrencyCode)();
        };
        l.reward = note("reward");
        l.closed = note("closed");
        l.showFailed = [this](const sdk::AdError&) { note("show failed")(); };
        return l;
    }
};

TEST(AdNetworkService, FillSharesAreSpreadEvenlyOverAUnitsRequests) {
    // The shares behave as if added up, with a request filled when the sum reaches a whole number:
    // 0.25 gives 0.25, 0.5, 0.75, 1, so only the fourth is filled.
    struct Case {
        double fill;
        std::vector<bool> filled;
    } cases[] = {
        {1.0, {true, true, true, true}},
        {0.5, {false, true, false, true}},
        {0.25, {false, false, false, true}},
        {0.0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new fixture for each share, so that the counting starts afresh.
        Fixture f(
            ("{\"admob\": {\"fill\": " + std::to_string(c.fill) + ", \"latency\": 0.1}}").c_str());
        std::vector<bool> filled;
        for (std::size_t i = 0; i < c.filled.size(); ++i) {
            int ad = f.admob.load(AdKind::Interstitial, "unit", f.listener());
            // As long as the latency, so each request is settled before the next is made.
            f.t.runFor(0.1);
            filled.push_back(f.admob.isReady(ad));
        }
        EXPECT_EQ(filled, c.filled) << "fill " << c.fill;
    }
}

TEST(AdNetworkService, TheMostSpecificSettingWinsAndOfflineLoadsFail) {
    // Three levels of latency: 0.1 for the network, 1 for its rewarded ads, 2 for one unit. "slow"
    // is loaded as a rewarded ad, so all three apply to it and the unit's must win.
    Fixture f(R"({"admob": {"latency": 0.1, "formats": {"Rewarded": {"latency": 1}},
                  "units": {"slow": {"latency": 2}}}})");
    int inter = f.admob.load(AdKind::Interstitial, "a", f.listener());
    int rewarded = f.admob.load(AdKind::Rewarded, "b", f.listener());
    int slow = f.admob.load(AdKind::Rewarded, "slow", f.listener());
    f.t.runFor(0.1);
    EXPECT_TRUE(f.admob.isReady(inter));
    EXPECT_FALSE(f.admob.isReady(rewarded));
    // One second in total: the rewarded latency is reached, the unit's 2 seconds are not.
    f.t.runFor(0.9);
    EXPECT_TRUE(f.admob.isReady(rewarded));
    EXPECT_FALSE(f.admob.isReady(slow));
    f.t.runFor(1);
    EXPECT_TRUE(f.admob.isReady(slow));

    // Set at the top level, outside "admob"; the 0.1 latency stays, so 0.2 seconds is enough for
    // the failure to arrive.
    f.t->system<engine::WorldSettings>().overlay({{"network", false}});
    int offline = f.admob.load(AdKind::Banner, "c", f.listener());
    f.t.runFor(0.2);
    EXPECT_FALSE(f.admob.isReady(offline));
    EXPECT_EQ(f.heard.back(), "failed: Network error.");
}

TEST(AdNetworkService, AShowingReportsOpenedImpressionPaidThenRewardAndCloseOffTheMainThread) {
    Fixture f(
        R"({"admob": {"latency": 0, "show_seconds": 2, "revenue": 0.0125, "currency": "EUR"}})");
    int ad = f.admob.load(AdKind::Rewarded, "r", f.listener());
    f.t.step();
    // Drops the load's own callback, so the lists hold just those of the showing.
    f.heard.clear();
    f.threads.clear();
    f.admob.show(ad);
    f.t.step();
    // Revenue is reported in millionths: 0.0125 becomes 12500.
    EXPECT_EQ(f.heard, (std::vector<std::string>{"opened", "impression", "paid 12500 EUR"}));
    ASSERT_TRUE(f.admob.showing());
    EXPECT_EQ(f.admob.showing()->kind, AdKind::Rewarded);
    f.t.runFor(2);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"opened", "impression", "paid 12500 EUR", "reward",
                                                 "closed"}));
    EXPECT_FALSE(f.admob.showing());
    EXPECT_FALSE(f.admob.isReady(ad)); // an ad shows once
    for (auto id : f.threads)
        EXPECT_NE(id, std::this_thread::get_id());

    f.heard.clear();
    // The ad is used up, so a second showing reports a failure and none of the usual callbacks.
    f.admob.show(ad);
    f.t.step();
    EXPECT_EQ(f.heard, std::vector<std::string>{"show failed"});
}

TEST(AdNetworkService, WaitingForTheCloseButtonItClosesOnlyWhenPressedAfterItsTime) {
    Fixture f(R"({"admob": {"latency": 0, "show_seconds": 2, "wait_for_close": true}})");
    int ad = f.admob.load(AdKind::Interstitial, "i", f.listener());
    f.t.step();
    f.admob.show(ad);
    f.t.step();
    f.admob.closeShowing(); // before its time: no skipping
    // Longer than the 2 seconds it must show. It stays open, so the early press was dropped, not
    // kept for later.
    f.t.runFor(5);
    EXPECT_NE(f.heard.back(), "closed");
    ASSERT_TRUE(f.admob.showing());
    f.admob.closeShowing();
    // A second press before the next step; the count below checks that the close is still reported
    // once.
    f.admob.closeShowing();
    f.t.step();
    EXPECT_EQ(f.heard.back(), "closed");
    EXPECT_EQ(std::count(f.heard.begin(), f.heard.end(), "closed"), 1);
    EXPECT_FALSE(f.admob.showing());
}

TEST(AdNetworkService, ABannerEarnsOncePerLoadWhenItFirstShows) {
    Fixture f(R"({"admob": {"latency": 0.1, "revenue": 0.001}})");
    int banner = f.admob.createBanner(AdKind::Banner, "b", 7, f.listener());
    f.admob.showBanner(banner); // before it loaded: it earns when it appears
    f.admob.loadBanner(banner);
    f.t.runFor(0.1);
    // 0.001 is 1000 millionths, and USD is what an ad gets when the settings name no currency.
    EXPECT_EQ(f.heard, (std::vector<std::string>{"loaded", "paid 1000 USD"}));
    EXPECT_TRUE(f.admob.bannerVisible(banner));
    // Hiding and showing again without a new load must not pay again, so the list stays at two
    // entries.
    f.admob.hideBanner(banner);
    f.admob.showBanner(banner);
    f.t.step();
    EXPECT_EQ(f.heard.size(), 2u);
    // A new load earns again, although the banner was never hidden in between.
    f.admob.loadBanner(banner);
    f.t.runFor(0.1);
    EXPECT_EQ(f.heard.back(), "paid 1000 USD");
    EXPECT_TRUE(f.t->system<engine::Trace>().contains(
        {{"kind", "ad"}, {"network", "admob"}, {"format", "Banner"}, {"action", "paid"}}));
}

} // namespace

namespace {

TEST(AdNetworkService, OptionsAreKeptTheKeyStaysOutOfTheTraceAndMainThreadDeliveryIsHonoured) {
    Fixture f(R"({"admob": {"latency": 0}})");
    f.admob.setOption("sdk_key", "very-secret-key");
    EXPECT_EQ(f.admob.option("sdk_key"), engine::Json("very-secret-key"));
    std::ostringstream text;
    // Every record goes into one text, so the key would be found in whatever field it appeared.
    for (auto& r : f.t->system<engine::Trace>().records())
        text << r.dump();
    EXPECT_EQ(text.str().find("very-secret-key"), std::string::npos);

    // Set before the load, so that its one callback comes on the test's own thread.
    f.admob.setOption("main_thread_events", true);
    f.admob.load(AdKind::Interstitial, "i", f.listener());
    f.t.step();
    ASSERT_EQ(f.threads.size(), 1u);
    EXPECT_EQ(f.threads[0], std::this_thread::get_id());
}

TEST(AppStateNotifier, TellsEachChangeOnceOnTheAdmobThread) {
    TestWorld t;
    auto& notifier = sdk::AppStateNotifier::of(t.world());
    std::vector<sdk::AppState> heard;
    std::thread::id where;
    notifier.subscribe([&](sdk::AppState s) {
        heard.push_back(s);
        where = std::this_thread::get_id();
    });
    auto& settings = t->system<engine::WorldSettings>();
    settings.overlay(engine::Json::parse(R"({"admob": {"app_state": "background"}})"));
    // The same state again before any step: the listener must hear of it once.
    settings.overlay(engine::Json::parse(R"({"admob": {"app_state": "background"}})"));
    t.step();
    settings.overlay(engine::Json::parse(R"({"admob": {"app_state": "foreground"}})"));
    t.step();
    EXPECT_EQ(heard,
              (std::vector<sdk::AppState>{sdk::AppState::Background, sdk::AppState::Foreground}));
    // Holds the thread of the latest call, here the one for the return to the foreground.
    EXPECT_NE(where, std::this_thread::get_id());
}

} // namespace
