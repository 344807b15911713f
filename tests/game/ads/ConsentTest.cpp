// Gathering consent: one report per request, overlapping requests dropped, the form holding the
// game's time, and the settings button that reopens it.
#include "game/ads/AdNetworkAdmob.h"
#include "game/ads/ConsentChoice.h"
#include "game/ads/ConsentPreferences.h"

#include "tests/game/ads/ManagerWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using game::ConsentManager;
using sdk::ConsentStatus;
using testing_support::AdsWorld;

struct Report {
    ConsentStatus status;
    std::string message;
    bool onMainThread;
};

// The reports belong to the fixture rather than to the world, so they outlive a replaced world and
// add up over several gathers.
struct Consent : ::testing::Test {
    std::optional<AdsWorld> w;
    std::vector<Report> reports;

    // Replaces any earlier world. emplace destroys the old one before it builds the next, so the
    // old log sink is gone and the ad layer is reset before the new settings apply. Pointers into
    // the earlier world dangle afterwards.
    void world(const char* settings) {
        w.emplace(settings);
        game::ThreadDispatcher::Drain();
        game::ThreadDispatcher::Initialize();
    }
    // Starts a request and returns; the callback files its report while the test runs time. The
    // calling thread's id is captured here so that the callback can tell whether it arrived on
    // that same thread.
    void gather(bool debug = false) {
        auto main = std::this_thread::get_id();
        ConsentManager::GatherConsent(
            debug, false, [this, main](ConsentStatus s, const std::string& m) {
                reports.push_back({s, m, std::this_thread::get_id() == main});
            });
    }
};

TEST_F(Consent, TheReportOfEachOutcome) {
    struct Case {
        const char* name;
        const char* world;
        ConsentStatus status;
        const char* message;
    } cases[] = {
        {"not regulated", R"({"consent": {"region": "other"}})", ConsentStatus::NotRequired,
         "Consent has already been gathered or not required."},
        {"offline", R"({"network": false})", ConsentStatus::Unknown,
         "Error making request: the network is unreachable"},
        {"form shown", R"({"consent": {"region": "eea", "form": "decline"}})",
         ConsentStatus::Obtained, "Consent showed successfully"},
        {"form fails to load", R"({"consent": {"region": "eea", "form": "fail_load"}})",
         ConsentStatus::Required,
         "Failed to load consent form with error: The consent form could not be loaded"},
        {"no form, no error", R"({"consent": {"region": "eea", "form": "no_form"}})",
         ConsentStatus::Required, "Failed to load consent form with error: unknown error"},
        {"form fails to show", R"({"consent": {"region": "uk", "form": "fail_show"}})",
         ConsentStatus::Required,
         "Failed to show consent form with error: The consent form could not be shown"},
    };
    for (const Case& c : cases) {
        // Reports from the previous case would otherwise break the count of exactly one.
        reports.clear();
        world(c.world);
        gather();
        w->t.runFor(5);
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0].status, c.status) << c.name;
        EXPECT_EQ(reports[0].message, c.message) << c.name;
        // The report arrives on another thread than the test's, so a callback that touches the
        // game has to get back to the main thread itself.
        EXPECT_FALSE(reports[0].onMainThread) << c.name;
        EXPECT_FALSE(ConsentManager::IsFetching) << c.name;
        // Time runs at full speed after every outcome, including a form that loaded but could not
        // be shown.
        EXPECT_EQ(w->t->timeScale(), 1.0) << c.name;
        EXPECT_TRUE(w->logged("[Monetization] GatherConsent")) << c.name;
        EXPECT_TRUE(w->logged("[Monetization] isFetching")) << c.name;
    }
}

TEST_F(Consent, TheStatusQueries) {
    world(R"({"consent": {"region": "other"}})");
    // Before any request the status is still open, even in a region that turns out not to need
    // consent.
    EXPECT_TRUE(ConsentManager::ConsentStillRequired());
    gather();
    w->t.runFor(1);
    EXPECT_TRUE(ConsentManager::CanShowPersonalizedAds());
    EXPECT_FALSE(ConsentManager::ConsentStillRequired());
}

// The choice reaches the networks: MAX hears whether the user consents, and AdMob's requests
// ask for non-personalised ads when the user declined. The choice is kept for the next run.
TEST_F(Consent, TheChoiceDecidesWhatTheNetworksAreTold) {
    // Consenting and declining are not opposites: with a failed form or no network both are false,
    // and AdMob's request then carries no npa entry at all. Only an explicit refusal gives "1",
    // and only the unregulated region gives "0".
    struct Case {
        const char* name;
        const char* world;
        bool consents, declined;
        engine::Json extras;
        const char* purposes;
    } cases[] = {
        {"not regulated", R"({"consent": {"region": "other"}})", true, false, {{"npa", "0"}}, ""},
        {"consented", R"({"consent": {"region": "eea", "form": "consent"}})", true, false,
         engine::Json::object(), "1111111111"},
        {"declined",
         R"({"consent": {"region": "eea", "form": "decline"}})",
         false,
         true,
         {{"npa", "1"}},
         "0000000000"},
        {"form failed", R"({"consent": {"region": "eea", "form": "fail_show"}})", false, false,
         engine::Json::object(), ""},
        {"offline", R"({"network": false})", false, false, engine::Json::object(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world(c.world);
        auto& admob = w->t->create("Admob").add<game::AdNetworkAdmob>();
        gather();
        w->t.runFor(5);
        EXPECT_EQ(game::ConsentChoice::UserConsents(), c.consents);
        EXPECT_EQ(game::ConsentChoice::Declined(), c.declined);
        EXPECT_EQ(engine::Json(admob.CreateAdRequest()), c.extras);
        // An empty string means no choice is on record, which differs from the row of zeros a
        // refusal leaves.
        EXPECT_EQ(w->prefs->getString("IABTCF_PurposeConsents"), c.purposes);
        // A second platform object on the same world plays the next launch: it must know the
        // choice without a new request.
        sdk::ConsentPlatform nextRun(w->t.world());
        EXPECT_EQ(nextRun.purposeConsents(), c.purposes);
    }
}

TEST_F(Consent, ResettingForgetsTheDeclinedPurposes) {
    world(R"({"consent": {"region": "eea", "form": "decline", "form_seconds": 0.5}})");
    gather();
    w->t.runFor(2);
    ASSERT_TRUE(game::ConsentChoice::Declined());
    // Erases the stored purposes, so Declined turns false because nothing is on record, not
    // because the user has agreed.
    sdk::ConsentPlatform::of(w->t.world()).Reset();
    w->t.step();
    EXPECT_FALSE(game::ConsentChoice::Declined());
    EXPECT_EQ(w->prefs->getString("IABTCF_PurposeConsents"), "");
}

TEST_F(Consent, AnOverlappingRequestIsDroppedWithoutAReport) {
    world(R"({"consent": {"latency": 0.5}})");
    gather();
    // The first request needs 0.5 s to answer, so this one arrives while it is pending. Its
    // callback is never called, and a caller must not wait for it.
    gather();
    w->t.runFor(1);
    EXPECT_EQ(reports.size(), 1u);
    gather(); // idle again: accepted
    w->t.runFor(1);
    EXPECT_EQ(reports.size(), 2u);
}

// With 0.1 s of latency and a 2 s form, the form is up at 0.5 s and gone by 2.5 s. The clock
// behind the form keeps going while the time scale is 0, or the form could never close.
TEST_F(Consent, TheFormHoldsTheGameAndDismissingItAlwaysRestoresTime) {
    world(R"({"consent": {"region": "eea", "latency": 0.1, "form_seconds": 2}})");
    w->t->setTimeScale(0.5);
    gather(true);
    w->t.runFor(0.5);
    EXPECT_EQ(w->t->timeScale(), 0.0);
    EXPECT_TRUE(reports.empty());
    w->t.runFor(2);
    // Dismissal sets the scale to 1, not back to the 0.5 in force before the form opened.
    EXPECT_EQ(w->t->timeScale(), 1.0);
    ASSERT_EQ(reports.size(), 1u);
    auto request = sdk::ConsentPlatform::of(w->t.world()).lastRequest();
    ASSERT_TRUE(request.DebugSettings);
    EXPECT_EQ(request.DebugSettings->TestDeviceHashedIds,
              (std::vector<std::string>{"SIMULATOR", ConsentManager::TestDeviceHashedId}));
    EXPECT_EQ(ConsentManager::TestDeviceHashedId.size(), 32u);
}

// Adds the loading panel and the settings button to the consent world. The raw pointers refer to
// objects inside that world, so they hold only until the world is replaced.
struct Settings : Consent {
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* button = nullptr;
    game::ConsentPreferences* prefs = nullptr;

    void make(const char* settings) {
        world(settings);
        panel = &w->t->create("Loading");
        // Starts hidden, so a panel found active later was opened by OpenSettings.
        panel->setActive(false);
        button = &w->t->create("SettingsBtn");
        auto& b = button->add<engine::Button>();
        prefs = &w->t->create("Consent").add<game::ConsentPreferences>();
        // Both references are filled in before a test first steps the world or calls the
        // component.
        prefs->LoadingPanel = panel;
        prefs->SettingsBtn = &b;
    }
};

TEST_F(Settings, TheButtonShowsOnlyOnceAChoiceIsOnRecordAndReopensTheForm) {
    make(R"({"consent": {"region": "eea", "form_seconds": 1}})");
    w->t.step();
    EXPECT_FALSE(button->activeSelf());
    gather();
    w->t.runFor(3);
    // Having a choice on record does not reveal the button in this test by itself; ShowButton is
    // called to check again.
    prefs->ShowButton();
    EXPECT_TRUE(button->activeSelf());

    prefs->OpenSettings();
    EXPECT_TRUE(panel->activeSelf());
    w->t.runFor(0.5);
    EXPECT_TRUE(w->traced({{"kind", "event"}, {"service", "consent"}, {"name", "form_shown"}}));
    w->t.runFor(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(Settings, OfflineTheResetLeavesNoChoiceAndTheButtonGoes) {
    make(R"({"consent": {"region": "eea", "form_seconds": 0.5}})");
    gather();
    w->t.runFor(2);
    prefs->ShowButton();
    ASSERT_TRUE(button->activeSelf());
    // The choice was made online; from here on the new request can only fail. OpenSettings drops
    // the old choice before asking again, so the failure leaves nothing on record, the button
    // hides and consent counts as required once more.
    w->settings(R"({"network": false})");
    prefs->OpenSettings();
    w->t.runFor(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(ConsentManager::ConsentStillRequired());
}

TEST_F(Settings, WhileAnotherRequestRunsTheLoadingPanelStays) {
    make(R"({"consent": {"latency": 1}})");
    gather();
    // The gather above is still pending for 1 s, so this request is dropped without a report.
    // Closing the panel depends on that report, which is why it is still up after 3 s.
    prefs->OpenSettings();
    w->t.runFor(3);
    EXPECT_TRUE(panel->activeSelf());
}

} // namespace

namespace {

// The last value of `key` the MAX SDK was given.
engine::Json lastMaxOption(testing_support::ManagerWorld& w, std::string_view key) {
    // Later records overwrite earlier ones. If the key was never sent, the value stays empty,
    // which equals neither true nor false, so a missing option cannot pass for a refusal.
    engine::Json value;
    for (const engine::Json& r : w.ads("max", "option"))
        if (r["key"] == key) value = r["value"];
    return value;
}

TEST(ConsentChange, AUserWhoWithdrawsConsentIsNoLongerTreatedAsConsentingByMax) {
    testing_support::ManagerWorld w(R"({"consent": {"region": "eea", "form_seconds": 0.5}})");
    w.startNetworks();
    ASSERT_TRUE(w.max->isInitialized);
    EXPECT_EQ(lastMaxOption(w, "has_user_consent"), true);

    auto& settings = w.t->create("Consent").add<game::ConsentPreferences>();
    // Only the form's answer changes; the region stays "eea" from the first settings, so the form
    // appears again and this time the user declines.
    w.settings(R"({"consent": {"form": "decline"}})");
    settings.OpenSettings();
    w.t.runFor(3);
    // MAX was already initialised with true, so the new choice has to be sent to it again while
    // the game runs.
    EXPECT_EQ(lastMaxOption(w, "has_user_consent"), false);
}

} // namespace
