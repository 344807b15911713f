/*
 * Layered JSON settings are tested here on their way into the simulated application. A test builds
 * its own TestWorld, takes the WorldSettings system from it and applies patches through overlay or
 * overlayFile. It then checks both ends: the fields of app() that the settings drive, and the
 * stored tree, read through find, number, text, flag and json. A refused patch has to leave both
 * ends as they were, and a removed setting has to hand its field back to the default.
 */
#include "engine/scene/WorldSettings.h"
#include "engine/scene/SceneError.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

TEST(WorldSettings, TheDefaultsDriveTheSimulatedMachine) {
    TestWorld t;
    auto& settings = t->system<WorldSettings>();
    settings.overlayFile(TestWorld::sourceDir() / "data/world.json");
    EXPECT_EQ(t->app().networkReachable, std::optional<bool>(true));
    EXPECT_TRUE(t->app().internetReachable());
    EXPECT_EQ(t->app().systemMemoryMb, 4096);
    EXPECT_EQ(t->app().systemLanguage, "English");
    EXPECT_FALSE(t->app().developmentBuild);
    EXPECT_TRUE(settings.find({"admob"})->is_object());
}

TEST(WorldSettings, OverlaysMergeMemberByMemberAndNullRemoves) {
    TestWorld t;
    auto& settings = t->system<WorldSettings>();
    std::vector<Json> patches;
    // Registered before the first overlay, so the list gains one entry per accepted overlay: three
    // by the end of the test.
    settings.onChange([&](const Json& patch) { patches.push_back(patch); });

    settings.overlay(Json::parse(
        R"({"network": true, "admob": {"formats": {"Banner": {"fill": 1.0}}, "init_delay": 2}})"));
    // This patch names Rewarded but not Banner or init_delay. The later lookups of 1.0 and 2 hold
    // because objects merge at every depth, while a plain value such as network is replaced.
    settings.overlay(Json::parse(R"({"network": false, "memory_mb": 1024, "development_build": true,
                                     "admob": {"formats": {"Rewarded": {"fill": 0.5}}}})"));
    EXPECT_FALSE(t->app().internetReachable());
    EXPECT_EQ(t->app().systemMemoryMb, 1024);
    EXPECT_TRUE(t->app().developmentBuild);
    EXPECT_DOUBLE_EQ(settings.number({"admob", "formats", "Banner", "fill"}, 0), 1.0);
    EXPECT_DOUBLE_EQ(settings.number({"admob", "formats", "Rewarded", "fill"}, 0), 0.5);
    EXPECT_DOUBLE_EQ(settings.number({"admob", "init_delay"}, 0), 2);
    // No Interstitial section exists, so the lookup fails partway down the path and the given 0.25
    // comes back. A default of 0 could not be told from a stored zero.
    EXPECT_DOUBLE_EQ(settings.number({"admob", "formats", "Interstitial", "fill"}, 0.25), 0.25);
    EXPECT_EQ(settings.text({"admob", "init_delay"}, "fallback"), "fallback")
        << "a value of another kind reads as the fallback";
    // The default passed is true, so a false result can come from nowhere but the stored value.
    EXPECT_TRUE(settings.flag({"network"}, true) == false);

    settings.overlay({{"network", nullptr}, {"memory_mb", nullptr}});
    EXPECT_EQ(t->app().networkReachable, std::nullopt) << "back to asking the machine";
    // Compared with a newly built Application instead of a literal, so the check follows the
    // default if that changes.
    EXPECT_EQ(t->app().systemMemoryMb, Application().systemMemoryMb);
    EXPECT_EQ(settings.find({"network"}), nullptr);
    // Fatal on purpose: the next check indexes the list, which would be out of range with fewer
    // entries.
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_EQ(patches[1]["memory_mb"], 1024);
}

TEST(WorldSettings, AValueOfTheWrongKindIsRefusedAndChangesNothing) {
    // The expected field is the dotted path down to the offending member, with array elements
    // written as [0]. It is empty when the patch as a whole is at fault, as with the bare array in
    // the last case.
    struct Case {
        Json patch;
        const char* field;
    };
    // The case with memory_mb 512 and a bad consent pairs a valid member with a wrong one. The
    // valid half must not be applied either, so 2048 has to survive. The clock case of 30 February
    // is well formed but names a day that does not exist.
    const Case cases[] = {
        {{{"network", "yes"}}, "network"},
        {{{"memory_mb", 1.5}}, "memory_mb"},
        {{{"memory_mb", 0}}, "memory_mb"},
        {{{"language", 3}}, "language"},
        {{{"development_build", 1}}, "development_build"},
        {{{"admob", 3}}, "admob"},
        {{{"memory_mb", 512}, {"consent", "EEA"}}, "consent"},
        // The members of the service sections, down to the per-format and per-unit numbers.
        {Json::parse(R"({"admob": {"latency": "fast"}})"), "admob.latency"},
        {Json::parse(R"({"admob": {"precision": 1e30}})"), "admob.precision"},
        {Json::parse(R"({"admob": {"precision": 1.5}})"), "admob.precision"},
        {Json::parse(R"({"admob": {"fill": 2}})"), "admob.fill"},
        {Json::parse(R"({"max": {"refresh_seconds": 0}})"), "max.refresh_seconds"},
        {Json::parse(R"({"max": {"latency": -1}})"), "max.latency"},
        {Json::parse(R"({"max": {"formats": {"Banner": {"refresh_seconds": 0}}}})"),
         "max.formats.Banner.refresh_seconds"},
        {Json::parse(R"({"admob": {"units": {"ai1": {"show_seconds": 1e9}}}})"),
         "admob.units.ai1.show_seconds"},
        {Json::parse(R"({"admob": {"formats": {"Rewarded": 0.5}}})"), "admob.formats.Rewarded"},
        {Json::parse(R"({"admob": {"app_state": "asleep"}})"), "admob.app_state"},
        {Json::parse(R"({"max": {"wait_for_close": 1}})"), "max.wait_for_close"},
        {Json::parse(R"({"consent": {"region": 7}})"), "consent.region"},
        {Json::parse(R"({"consent": {"form": "maybe"}})"), "consent.form"},
        {Json::parse(R"({"remote_config": {"values": [true]}})"), "remote_config.values"},
        {Json::parse(R"({"remote_config": {"fetch": "ok"}})"), "remote_config.fetch"},
        {Json::parse(R"({"firebase": {"check_seconds": "soon"}})"), "firebase.check_seconds"},
        {Json::parse(R"({"firebase": {"messages": [{"at": "later"}]}})"),
         "firebase.messages[0].at"},
        {Json::parse(R"({"android": {"activity": "yes"}})"), "android.activity"},
        {{{"clock", 20260601}}, "clock"},
        {{{"clock", "2026-02-30T09:00:00"}}, "clock"},
        {{{"clock", "tomorrow"}}, "clock"},
        {Json::array({1, 2}), ""},
    };
    // A new world per case keeps a patch that slips through from disturbing the cases after it.
    for (const Case& c : cases) {
        TestWorld t;
        auto& settings = t->system<WorldSettings>();
        // Puts a known value in place first, so that "changes nothing" is measured against a tree
        // with content.
        settings.overlay({{"memory_mb", 2048}});
        try {
            settings.overlay(c.patch, "over.json");
            // Reached when overlay returns without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.patch.dump();
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), "over.json");
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
        // The whole tree is compared, so a partly merged patch would show up here even if the
        // application's memory were untouched.
        EXPECT_EQ(settings.json(), Json({{"memory_mb", 2048}})) << c.patch.dump();
        EXPECT_EQ(t->app().systemMemoryMb, 2048);
    }
}

TEST(WorldSettings, TheShippedSectionsPassAndTheirMembersMayBeRemoved) {
    TestWorld t;
    auto& settings = t->system<WorldSettings>();
    settings.overlayFile(TestWorld::sourceDir() / "data/world.json");
    // Values at the edge of what is allowed: latency 0 passes where -1 is refused above. The nulls
    // must pass the kind checks as well, since null asks for removal and is not a value.
    settings.overlay(Json::parse(R"({"max": {"refresh_seconds": 1, "formats": {"MREC": {
        "latency": 0}}, "units": {"mb": {"fill": null}}}, "consent": {"latency": null}})"));
    EXPECT_DOUBLE_EQ(settings.number({"max", "refresh_seconds"}, 30), 1);
    EXPECT_EQ(settings.find({"consent", "latency"}), nullptr);
}

TEST(WorldSettings, TheClockRunsFromItsSettingWithTheRealClockUntilRemoved) {
    TestWorld t;
    auto& settings = t->system<WorldSettings>();
    const std::uint64_t start = *WallClock::parseIso("2026-06-01T09:00:00");
    // Time passes before the clock is set. If the setting counted from the start of the run, now()
    // would already be ahead of start.
    t.step(30);
    settings.overlay({{"clock", "2026-06-01T09:00:00"}});
    auto now = [&] { return t->app().wallClock.now(t->clock().real); };
    EXPECT_EQ(now(), start) << "it reads the setting when it is set, not at the start of the run";
    t.step(60);
    // Sixty steps are expected to move the clock by exactly one second's worth of ticks.
    EXPECT_EQ(now(), start + WallClock::kTicksPerSecond);
    settings.overlay({{"network", false}});
    EXPECT_EQ(now(), start + WallClock::kTicksPerSecond) << "another setting leaves it running";
    settings.overlay({{"clock", nullptr}});
    EXPECT_FALSE(t->app().wallClock.isFixed());
}
