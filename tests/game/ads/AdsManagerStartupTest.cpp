// The ads manager's start-up: one shared manager, consent twice, the connectivity wait, one
// network a second, MAX by device memory, and the device report.
#include "tests/game/ads/ManagerWorld.h"

#include <gtest/gtest.h>

namespace {

using game::AdsManager;
using testing_support::ManagerWorld;

// Each test builds a ManagerWorld, whose manager has already woken and run one step, and reads the
// outcome from the trace, the log, the preference store and the adapters' flags. The start-up
// itself begins only with Initialize_AdNetworks, called directly or through startNetworks, and
// goes on while the world's time is run. Settings can be laid over a running world, which is how
// the network returns partway. A world also resets the process-wide ad switches and has an empty
// store, so looped cases build a new one each time.
TEST(AdsManagerStartup, ASecondManagerRemovesItselfAndTheFirstStays) {
    ManagerWorld w;
    auto& second = w.t->create("Another");
    second.add<AdsManager>();
    w.t.step();
    EXPECT_EQ(AdsManager::Instance(), w.manager);
    EXPECT_EQ(w.t->findByName("Another"), nullptr);
    EXPECT_TRUE(w.t->app().screenNeverSleeps);
    EXPECT_TRUE(game::ThreadDispatcher::isInitialized());
    EXPECT_TRUE(w.prefs->hasKey("AdsSettings_Key"));
    EXPECT_EQ(w.events("secondary", "initialize").size(), 1u);
    EXPECT_EQ(w.prefs->getInt("FirstTimeHack"), 1);
}

TEST(AdsManagerStartup, OfflineItWaitsThenRetriesConsentAndStartsOneNetworkASecond) {
    ManagerWorld w(R"({"network": false, "development_build": true})");
    w.manager->Initialize_AdNetworks();
    // Twelve seconds takes in the checks at 5 s and 10 s, which both still find no network, so
    // AdMob must not have started by then.
    w.t.runFor(12);
    EXPECT_FALSE(w.admob->isInitialized);
    EXPECT_TRUE(w.logged("[Monetization] UMP Response | Status : Unknown, Message : Error "
                         "making request: the network is unreachable"));
    w.settings(R"({"network": true})");
    // The next 5 s check finds the network (at 15 s of real time), then the retry answers in
    // 0.1 s; AdMob starts 2 s later, MAX 4 s later, each then needs 0.5 s to be up.
    double online = w.t->clock().real;
    // ASSERT rather than EXPECT, because a timeout would leave admobAt holding the time of the
    // timeout and make the differences below meaningless.
    ASSERT_TRUE(w.t.runUntil([&] { return !w.ads("admob", "init").empty(); }, 10));
    double admobAt = w.t->clock().real;
    ASSERT_TRUE(w.t.runUntil([&] { return !w.ads("max", "init").empty(); }, 10));
    double maxAt = w.t->clock().real;
    // Only an upper limit of 7.2 s: a whole check period, the retry's answer, AdMob's wait and 0.1
    // s of slack. Here about 3 s of the period is left, so roughly 5.1 s is expected.
    EXPECT_LE(admobAt - online, 5 + 0.1 + 2 + 0.1);
    EXPECT_NEAR(maxAt - admobAt, 2, 0.05);
    EXPECT_TRUE(w.logged("[Monetization] Retry UMP Response | Status : NotRequired, Message : "
                         "Consent has already been gathered or not required."));
    EXPECT_TRUE(w.logged("[Monetization] Personalized Ads : True"));
    EXPECT_TRUE(w.receiver->hasInitialized);
    w.t.runFor(1);
    EXPECT_TRUE(w.admob->isInitialized && w.max->isInitialized);
    EXPECT_TRUE(game::FirebaseManager::hasInitialized);
}

TEST(AdsManagerStartup, TheOneSecondStepsStandStillWhileTheGameIsHeld) {
    ManagerWorld w;
    w.manager->Initialize_AdNetworks();
    // Two consent answers at 0.1 s each fit in 0.5 s, while AdMob's 2 s wait is still far from
    // over.
    w.t.runFor(0.5); // consent twice
    w.t->setTimeScale(0);
    // Five seconds at scale 0 would be ample for AdMob if the steps counted real time.
    w.t.runFor(5);
    EXPECT_TRUE(w.ads("admob", "init").empty());
    w.t->setTimeScale(1);
    w.t.runFor(2.1);
    EXPECT_FALSE(w.ads("admob", "init").empty());
}

// MAX starts above the 2GB class by itself, in that class only with ShowMediationOn2GB, and at 920
// MB not even then. The reported label is a class and not the exact size: 2150 MB counts as 3GB
// and 12000 MB as 8GB.
TEST(AdsManagerStartup, MaxStartsByDeviceMemory) {
    struct Case {
        int memoryMb;
        bool mediationOn2GB;
        bool started;
        const char* ram;
    } cases[] = {
        {2048, false, false, "2GB"}, {2048, true, true, "2GB"},   {2150, false, true, "3GB"},
        {920, true, false, "1GB"},   {12000, false, true, "8GB"}, {1700, false, false, "2GB"},
    };
    for (const Case& c : cases) {
        ManagerWorld w(("{\"memory_mb\": " + std::to_string(c.memoryMb) + "}").c_str());
        // The switch has to be received before the networks start, since the decision about MAX is
        // taken during the start-up.
        if (c.mediationOn2GB) w.receiver->ParseData(R"({"ShowMediationOn2GB":true})");
        w.startNetworks();
        EXPECT_EQ(!w.ads("max", "init").empty(), c.started) << c.memoryMb;
        w.t.step();
        auto extras = w.events("events", "Extras");
        ASSERT_EQ(extras.size(), 1u) << c.memoryMb;
        EXPECT_EQ(extras[0]["body"], std::string(R"({"Ram":")") + c.ram + "\"}") << c.memoryMb;
        EXPECT_EQ(sdk::SecondaryAnalytics::of(w.t.world()).dimension01(), c.ram);
        EXPECT_EQ(sdk::SecondaryAnalytics::of(w.t.world()).dimension02(), "NotRequired");
    }
    ManagerWorld w(R"({"memory_mb": 3800})");
    // Ram() counts 1000 MB to the gigabyte: 3800 MB gives 3.8, where dividing by 1024 would give
    // about 3.71.
    EXPECT_FLOAT_EQ(w.manager->Ram(), 3.8f);
}

// Both conditions must hold: three fingers fail even after 5 s, and four fingers fail after 2 s
// but succeed by 3.5 s. Success stores DevMode and also asks the app to quit.
TEST(AdsManagerStartup, TheDebugGestureCountsOnlyOnTheFirstRunWithEnoughFingers) {
    struct Case {
        int fingers;
        double seconds;
        bool debug;
    } cases[] = {{4, 3.5, true}, {3, 5, false}, {4, 2, false}};
    for (const Case& c : cases) {
        ManagerWorld w;
        w.t->system<engine::Input>().holdTouches(c.fingers);
        w.t.runFor(c.seconds);
        EXPECT_EQ(w.prefs->getInt("DevMode") == 1, c.debug) << c.fingers << " " << c.seconds;
        EXPECT_EQ(w.t->app().quitRequested(), c.debug);
    }
}

TEST(AdsManagerStartup, TheMediationDebuggerOpensFromTheSetCountOfPresses) {
    ManagerWorld w;
    // Starting at 1 makes one press fewer than DebuggerCalls; with a count of 5 that would be four
    // presses, none of which may open the debugger.
    for (int i = 1; i < w.manager->DebuggerCalls; ++i)
        w.manager->DebuggerOn();
    EXPECT_TRUE(w.ads("max", "mediation_debugger").empty());
    w.manager->DebuggerOn();
    // A press beyond the count opens the debugger again, so two records are expected: the count
    // does not start over after opening.
    w.manager->DebuggerOn();
    EXPECT_EQ(w.ads("max", "mediation_debugger").size(), 2u);
}

TEST(AdsManagerStartup, TheAdvertisingIdIsRefusedWhenItIsTheNullId) {
    ManagerWorld w(R"({"advertising_id": "00000000-0000-0000-0000-000000000000"})");
    EXPECT_EQ(AdsManager::GetAndroidAdvertiserId(), std::nullopt);
    w.settings(R"({"advertising_id": "38400000-8cf0-11bd-b23e-10b96e40000d"})");
    EXPECT_EQ(AdsManager::GetAdvertisingID(), "38400000-8cf0-11bd-b23e-10b96e40000d");
}

} // namespace
