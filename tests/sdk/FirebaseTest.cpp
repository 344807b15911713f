// The Firebase stand-ins: parameters in the order given, the collection switch, the dependency
// check, messaging, and Remote Config fetches with their failures.
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/RemoteConfig.h"

#include "engine/scene/WorldSettings.h"
#include "engine/trace/Trace.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using testing_support::TestWorld;

// Lays the JSON over the settings already there, so calls can be stacked. The fetch test depends
// on this: its second call must leave the 0.5 s latency of the first in place.
void settings(TestWorld& t, const char* json) {
    t->system<engine::WorldSettings>().overlay(engine::Json::parse(json));
}

TEST(FirebaseAnalytics, ParametersKeepTheirOrderAndCollectionCanBeSwitchedOff) {
    TestWorld t;
    std::ostringstream out;
    t->system<engine::Trace>().setOutput(&out);
    sdk::FirebaseAnalytics::LogEvent(t.world(), "ad_impression",
                                     {{"ad_platform", std::string("Admob")}, {"value", 1.5}});
    EXPECT_NE(out.str().find(R"("params":{"ad_platform":"Admob","value":1.5})"), std::string::npos);
    // The switch is thrown after one event has been traced, so the missing second event comes from
    // the switch and not from a trace that records nothing.
    sdk::FirebaseApp::of(t.world()).SetAnalyticsCollectionEnabled(false);
    sdk::FirebaseAnalytics::LogEvent(t.world(), "dropped");
    EXPECT_FALSE(t->system<engine::Trace>().contains({{"kind", "event"}, {"name", "dropped"}}));
}

TEST(FirebaseApp, TheDependencyCheckAnswersOnTheFirebaseThreadWithTheWorldsStatus) {
    // "whatever" stands for any name the settings do not recognise, which must come out as
    // UnavailableOther.
    for (auto [name, status] :
         {std::pair{"available", sdk::DependencyStatus::Available},
          std::pair{"missing", sdk::DependencyStatus::UnavailableMissingDependency},
          std::pair{"whatever", sdk::DependencyStatus::UnavailableOther}}) {
        TestWorld t;
        // Splices the name into the text, giving for instance "dependency_status": "missing". The
        // joined string is a temporary that lives until the call returns, so passing its `c_str()`
        // is fine.
        settings(t, (std::string(R"({"firebase": {"check_seconds": 0.5, "dependency_status": ")") +
                     name + "\"}}")
                        .c_str());
        std::optional<sdk::DependencyStatus> answer;
        std::thread::id where;
        sdk::FirebaseApp::of(t.world()).CheckAndFixDependenciesAsync([&](auto s) {
            answer = s;
            where = std::this_thread::get_id();
        });
        // 0.45 s is 27 frames and the answer is due at frame 30, so nothing may have come yet. The
        // next 0.1 s brings the clock to frame 33.
        t.runFor(0.45);
        EXPECT_FALSE(answer);
        t.runFor(0.1);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, status) << name;
        // The callback stored its own thread's id, which must differ from that of the thread
        // stepping the world.
        EXPECT_NE(where, std::this_thread::get_id());
    }
}

TEST(FirebaseApp, MessagingDeliversTheTokenThenTheMessagesOfTheSettingsAndOfLaterChanges) {
    TestWorld t;
    settings(t, R"({"firebase": {"token": "tok", "messages": [{"from": "/topics/a", "at": 1}]}})");
    std::vector<std::string> heard;
    sdk::FirebaseApp::of(t.world()).SubscribeMessaging(
        [&](const std::string& token) { heard.push_back("token " + token); },
        [&](const sdk::PushMessage& m) { heard.push_back("from " + m.from); });
    // Two frames are about 0.03 s: enough for the token, but well before the message set for
    // second 1.
    t.step(2);
    EXPECT_EQ(heard, std::vector<std::string>{"token tok"});
    t.runFor(1);
    EXPECT_EQ(heard.back(), "from /topics/a");
    // This message has no "at" and arrives on the next step. The total of 3 shows that changing
    // the settings does not deliver the first message again.
    settings(t, R"({"firebase": {"messages": [{"from": "/topics/b"}]}})");
    t.step();
    EXPECT_EQ(heard.back(), "from /topics/b");
    EXPECT_EQ(heard.size(), 3u);
}

// `world` is laid over the common settings, and `continued` says whether the callback is expected
// to have run by 0.55 s.
struct FetchCase {
    const char* name;
    const char* world;
    sdk::RemoteConfig::FetchStatus status;
    bool continued;
};

TEST(RemoteConfig, FetchResultsOnTheMainThreadAfterTheLatency) {
    const FetchCase cases[] = {
        {"success", R"({"remote_config": {"fetch": "success"}})",
         sdk::RemoteConfig::FetchStatus::Success, true},
        {"failure", R"({"remote_config": {"fetch": "failure"}})",
         sdk::RemoteConfig::FetchStatus::Failure, true},
        {"offline", R"({"network": false})", sdk::RemoteConfig::FetchStatus::Failure, true},
        {"pending", R"({"remote_config": {"fetch": "pending"}})",
         sdk::RemoteConfig::FetchStatus::Pending, false},
    };
    for (const FetchCase& c : cases) {
        TestWorld t;
        settings(t, R"({"remote_config": {"latency": 0.5, "values": {"ShowAds": true}}})");
        settings(t, c.world);
        auto& config = sdk::RemoteConfig::DefaultInstance(t.world());
        bool continued = false;
        std::thread::id where;
        config.FetchAsync(0, [&](const sdk::RemoteConfig::Task& task) {
            continued = task.completed;
            where = std::this_thread::get_id();
        });
        // With a latency of 0.5 s, due at frame 30, no case may have continued at frame 27; by
        // frame 33 all but "pending" must have. The offline case waits out the latency as well.
        t.runFor(0.45);
        EXPECT_FALSE(continued) << c.name;
        t.runFor(0.1);
        EXPECT_EQ(continued, c.continued) << c.name;
        EXPECT_EQ(config.LastFetchStatus(), c.status) << c.name;
        // A callback that never ran leaves `where` as the id of no thread, so the comparison makes
        // sense only for the cases that continue.
        if (c.continued) {
            EXPECT_EQ(where, std::this_thread::get_id()) << c.name;
        }
    }
}

TEST(RemoteConfig, ValuesCountOnlyOnceActivatedAndReadAsBooleans) {
    TestWorld t;
    settings(t, R"({"remote_config": {"latency": 0, "values": {
        "a": true, "b": "TRUE", "c": "1", "d": 0, "e": "no", "f": 2}}})");
    auto& config = sdk::RemoteConfig::DefaultInstance(t.world());
    // An empty callback is allowed when the caller does not care about the end of the fetch.
    config.FetchAsync(0, {});
    t.step();
    // The fetch is over by now, yet "a" still reads false, because fetched values stay out of
    // sight until they are activated.
    EXPECT_FALSE(config.GetBoolean("a"));
    bool activated = false;
    config.ActivateAsync([&](auto&) { activated = true; });
    t.step();
    ASSERT_TRUE(activated);
    // Strings count as true for "TRUE" in capitals and for "1", and numbers when they are not
    // zero, so 2 is true. "no", 0 and a key that does not exist read as false.
    for (auto [key, value] : {std::pair{"a", true},
                              {"b", true},
                              {"c", true},
                              {"d", false},
                              {"e", false},
                              {"f", true},
                              {"missing", false}})
        EXPECT_EQ(config.GetBoolean(key), value) << key;
}

} // namespace
