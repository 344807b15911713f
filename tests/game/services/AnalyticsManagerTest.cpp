// Ad revenue, placements and custom events as the analytics services receive them.
#include "game/services/AnalyticsManager.h"

#include "tests/game/ads/AdsWorld.h"

#include <gtest/gtest.h>

namespace {

using game::AdFormat;
using game::AdImpressionData;
using game::AdValue;
using game::AnalyticsManager;
using game::MaxAdInfo;
using testing_support::AdsWorld;

// hasInitialized is a static flag that outlives a single test, so SetUp raises it for each one;
// with the flag down, both revenue reports are dropped. The trace is redirected into a string so
// that tests can compare the exact text written, including the order of the parameters, which a
// lookup by key would not show.
struct Analytics : ::testing::Test {
    AdsWorld w;
    std::ostringstream trace;
    void SetUp() override {
        game::FirebaseManager::hasInitialized = true;
        w.t->system<engine::Trace>().setOutput(&trace);
    }
    // The parameters of the last "ad_impression" as the trace wrote them, in order.
    std::string lastImpression() {
        std::string text = trace.str();
        // Searching from the end finds the newest impression when a test has reported several. The
        // offset of 28 still lies inside the matched text, so the next opening brace is the one
        // that starts the parameters.
        auto at = text.rfind(R"("name":"ad_impression","params":)");
        if (at == std::string::npos) return "";
        auto start = text.find('{', at + 28);
        // A record takes one line and closes with the brace of the outer object; the extra 1
        // leaves that brace out, so the result ends with the brace of the parameters.
        return text.substr(start, text.find('\n', start) - start - 1);
    }
};

TEST_F(Analytics, AdmobRevenueInItsSevenParameters) {
    AnalyticsManager::PlacementName = "Reward";
    // The amount comes in millionths of the currency unit: 1'500'000 becomes 1.5. The placement
    // set as "Reward" is written in lower case.
    AnalyticsManager::ReportRevenue_Admob(AdValue{1'500'000, 3, "EUR"},
                                          AdImpressionData(1, "ca-unit-r", AdFormat::Rewarded));
    EXPECT_EQ(lastImpression(),
              R"({"ad_platform":"Admob","ad_source":"Simple Admob",)"
              R"("ad_unit_name":"Rewarded(1)_ca-unit-r","ad_format":"Admob_Rewarded",)"
              R"("value":1.5,"currency":"EUR","ad_placement":"reward"})");
    AnalyticsManager::ReportRevenue_Admob(AdValue{1234, 0, "USD"},
                                          AdImpressionData(0, "ca-unit-b", AdFormat::Banner));
    auto events = w.events("firebase", "ad_impression");
    ASSERT_EQ(events.size(), 2u);
    // A banner report carries no_placement in place of ad_placement, although the test set a
    // placement earlier and never reset it.
    EXPECT_EQ(events[1]["no_placement"], "nothing");
    EXPECT_FALSE(events[1].contains("ad_placement"));
    // The expected value is divided in float and then widened, because the double 0.001234 differs
    // from the float quotient by more than this comparison tolerates.
    EXPECT_DOUBLE_EQ(events[1]["value"].get<double>(), double(1234.0f / 1000000.0f));
}

TEST_F(Analytics, MaxRevenueWithTheNetworkTypeAndWaterfall) {
    // The unit name joins format, network type, waterfall name and unit id with underscores. An
    // empty waterfall name keeps its place, which gives the double underscore in the second
    // report.
    AnalyticsManager::ReportRevenue_Applovin(MaxAdInfo{"max-inter", "Google AdMob", 0.0042, "w1"},
                                             AdFormat::Interstitial);
    EXPECT_EQ(
        lastImpression(),
        R"({"ad_platform":"AppLovin","ad_source":"Google AdMob",)"
        R"("ad_unit_name":"Interstitial_Bidding_w1_max-inter","ad_format":"Applovin_Interstitial",)"
        R"("value":0.0042,"currency":"USD","ad_placement":""})");
    AnalyticsManager::ReportRevenue_Applovin(MaxAdInfo{"max-open", "Unity Ads", 0.01, {}},
                                             AdFormat::AppOpen);
    auto last = w.events("firebase", "ad_impression").back();
    EXPECT_EQ(last["ad_unit_name"], "AppOpen_Waterfall__max-open");
    EXPECT_EQ(last["no_placement"], "nothing");
}

TEST_F(Analytics, MaxNetworkTypes) {
    // "Google AdMob" and "Google AdMob Native" give different types, so a match on the shared
    // beginning would not be enough. Letter case makes no difference for the native entry, and an
    // unknown network comes back as its own name in lower case.
    const std::pair<const char*, const char*> cases[] = {
        {"Google AdMob", "Bidding"},          {"google admob native", "Waterfall"},
        {"Google AdMob Native", "Waterfall"}, {"APPLOVIN_EXCHANGE", "Bidding"},
        {"ironSource", "Waterfall"},          {"Some New Network", "some new network"},
    };
    for (auto [network, type] : cases)
        EXPECT_EQ(AnalyticsManager::GetMaxNetworkType(network), type) << network;
}

TEST_F(Analytics, RevenueBeforeFirebaseIsReadyIsDropped) {
    game::FirebaseManager::hasInitialized = false;
    AnalyticsManager::ReportRevenue_Admob(AdValue{1, 0, "USD"}, AdImpressionData());
    AnalyticsManager::ReportRevenue_Applovin(MaxAdInfo{}, AdFormat::Banner);
    EXPECT_TRUE(w.events("firebase", "ad_impression").empty());
}

TEST_F(Analytics, APlacementEventNamesTheFormatAndThePlacement) {
    AnalyticsManager::PlacementName = "Init";
    AnalyticsManager::ReportPlacementEvent(game::AdNetwork::Admob, AdFormat::RewardedInt);
    // A reset placement is reported as an empty string, not left out. Unlike the revenue
    // parameter, the body keeps the case of the placement: "Init" stays "Init".
    AnalyticsManager::PlacementName.reset();
    AnalyticsManager::ReportPlacementEvent(game::AdNetwork::Applovin, AdFormat::Rewarded);
    auto events = w.events("events", "Placements");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["body"], R"({"RewardedInt":"Init"})");
    EXPECT_EQ(events[1]["body"], R"({"Rewarded":""})");
}

TEST_F(Analytics, CustomEventsFoldTheirStringsOnTheMainThread) {
    game::ThreadDispatcher::Drain();
    game::ThreadDispatcher::Initialize();
    struct Case {
        std::vector<std::string> strings;
        const char* body;
    } cases[] = {
        {{"a", "b", "c"}, R"({"a":{"b":"c"}})"},
        {{"a", "b"}, R"({"a":"b"})"},
        {{"only"}, R"("only")"},
    };
    // Strings nest from left to right, with the last one as the innermost value: a, b, c gives a
    // holding b holding "c". A single string has nothing to nest in and stays a bare JSON string.
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsManager::GetJsonFromParams(c.strings), c.body);

    // The report comes from another thread, and the join makes sure it has been made before the
    // checks below. The event still appears only once the step has run on the test's own thread.
    std::thread([] {
        AnalyticsManager::ReportCustomEvent(game::AnalyticsType::Extras,
                                            std::vector<std::string>{"a", "b"});
    }).join();
    // An empty list and an absent one both produce no event. Their check stands after the step,
    // since before it even a valid report would not be visible.
    AnalyticsManager::ReportCustomEvent(game::AnalyticsType::GameData, std::vector<std::string>{});
    AnalyticsManager::ReportCustomEvent(game::AnalyticsType::GameData, std::nullopt);
    EXPECT_TRUE(w.events("events", "Extras").empty()); // not before the drain
    w.t.step();
    auto extras = w.events("events", "Extras");
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras[0]["body"], R"({"a":"b"})");
    EXPECT_TRUE(w.events("events", "GameData").empty());
}

} // namespace
