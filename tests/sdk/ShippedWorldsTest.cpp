// The world settings shipped in data/: the default one and those of data/worlds/ do what their
// names say to the ad networks, the consent platform and Remote Config.
#include "engine/scene/WorldSettings.h"
#include "sdk/ads/AdNetworkService.h"
#include "sdk/consent/ConsentPlatform.h"
#include "sdk/firebase/RemoteConfig.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestWorld;

// The defaults describe a world where nothing has happened yet: no fills, consent unknown and no
// fetch finished.
struct Seen {
    bool admobFilled = false, maxFilled = false;
    sdk::ConsentStatus consent = sdk::ConsentStatus::Unknown;
    sdk::RemoteConfig::FetchStatus fetch = sdk::RemoteConfig::FetchStatus::None;
    bool showAds = false;
};

// Loads an interstitial of each network, updates consent and fetches Remote Config, then looks
// after `seconds`.
Seen play(const char* world, double seconds) {
    TestWorld t;
    auto& settings = t->system<engine::WorldSettings>();
    // The default world goes in first and the named one over it, so a named file needs only its
    // differences. An empty name plays the default alone.
    settings.overlayFile(TestWorld::sourceDir() / "data/world.json");
    if (*world) settings.overlayFile(TestWorld::sourceDir() / "data/worlds" / world);
    auto& networks = sdk::AdNetworks::of(t.world());
    // Each load returns a handle at once; whether it was filled is asked through that handle after
    // the run.
    int admob = networks.admob().load(sdk::AdKind::Interstitial, "a", {});
    int max = networks.max().load(sdk::AdKind::Interstitial, "m", {});
    auto& consent = sdk::ConsentPlatform::of(t.world());
    consent.Update({}, [](auto) {});
    auto& config = sdk::RemoteConfig::DefaultInstance(t.world());
    // Values are activated only after a successful fetch, so a failed or unfinished one leaves
    // "ShowAds" reading false. The lambda holds references to locals, so it must run within this
    // function's `runFor`.
    config.FetchAsync(0, [&](auto& task) {
        if (task.completed && config.LastFetchStatus() == sdk::RemoteConfig::FetchStatus::Success)
            config.ActivateAsync({});
    });
    t.runFor(seconds);
    // The values fill `Seen` in the order its members are declared.
    return {networks.admob().isReady(admob), networks.max().isReady(max), consent.status(),
            config.LastFetchStatus(), config.GetBoolean("ShowAds")};
}

TEST(ShippedWorlds, EachDoesWhatItsNameSays) {
    using S = sdk::ConsentStatus;
    using F = sdk::RemoteConfig::FetchStatus;
    // `seconds` is part of the expectation. The slow world is examined at 2 s, when its fetch
    // still reads None, while the failing worlds get 5 s so that a late fill or success would
    // show. In the consent form world the status stays Required, since `play` only updates consent
    // and never shows a form.
    struct Case {
        const char* world;
        double seconds;
        Seen expected;
    } cases[] = {
        {"", 1.5, {true, true, S::NotRequired, F::Success, true}},
        {"no_fill.json", 5, {false, false, S::NotRequired, F::Success, true}},
        {"slow_loads.json", 2, {false, false, S::NotRequired, F::None, false}},
        {"offline.json", 5, {false, false, S::Unknown, F::Failure, false}},
        {"consent_form.json", 1.5, {true, true, S::Required, F::Success, true}},
        {"remote_config_failed.json", 5, {true, true, S::NotRequired, F::Failure, false}},
    };
    for (const Case& c : cases) {
        Seen seen = play(c.world, c.seconds);
        // The default world has an empty name, so failures are labelled with its file name
        // instead.
        const char* name = *c.world ? c.world : "world.json";
        EXPECT_EQ(seen.admobFilled, c.expected.admobFilled) << name;
        EXPECT_EQ(seen.maxFilled, c.expected.maxFilled) << name;
        EXPECT_EQ(seen.consent, c.expected.consent) << name;
        EXPECT_EQ(seen.fetch, c.expected.fetch) << name;
        EXPECT_EQ(seen.showAds, c.expected.showAds) << name;
    }
    // The slow world does fill, later.
    Seen slow = play("slow_loads.json", 9);
    // Shows that the None and false seen at 2 s meant a delay and not a failure: by 9 s both ads
    // are ready and the fetched value is active.
    EXPECT_TRUE(slow.admobFilled && slow.maxFilled && slow.showAds);
}

} // namespace
