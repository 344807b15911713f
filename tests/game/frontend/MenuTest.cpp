// The main menu's top level: overlays over the button row, the way into the shop, quitting,
// links and the loading percentage.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadinPercentage.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PanelSwitching.h"
#include "tests/game/ads/ManagerWorld.h"
#include "tests/game/frontend/FrontendWorld.h"
#include "tests/game/frontend/StoreFile.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

// Every test starts with an empty in-memory store, so the menu comes up as on a fresh install. The
// one frame after loading lets the scene's components start before a test presses anything.
struct Menu : ::testing::Test {
    FrontendWorld w;
    void SetUp() override {
        w.load("MainMenu");
        w.t.step();
    }
    game::PanelSwitching& panels() { return w.the<game::PanelSwitching>(); }
};

TEST_F(Menu, AnyOverlayHidesTheButtonRowUntilItIsClosed) {
    // A fresh install opens the daily reward at once.
    EXPECT_TRUE(w.shown("Canvas/DailyPanel"));
    EXPECT_FALSE(w.shown("Canvas/Menu"));
    for (const char* overlay : {"Canvas/DailyPanel", "Canvas/SettingsPanel", "Canvas/BonusPanel",
                                "Canvas/ExitPanel", "Canvas/RewardPanel"}) {
        // On the first pass the daily panel is already open, so opening an overlay twice is
        // covered too.
        panels().Open(&w.at(overlay));
        w.t.step();
        EXPECT_FALSE(w.shown("Canvas/Menu")) << overlay;
        panels().Swape(&w.at(overlay));
        w.t.runFor(0.25);
        EXPECT_TRUE(w.shown(overlay)) << "closes 0.3 s after the press: " << overlay;
        // 0.25 s and 0.1 s make 0.35 s, just past the 0.3 s closing delay. The row is looked at
        // one frame later still, which gives it time to follow the closed panel.
        w.t.runFor(0.1);
        EXPECT_FALSE(w.shown(overlay));
        w.t.step();
        EXPECT_TRUE(w.shown("Canvas/Menu")) << overlay;
    }
}

TEST_F(Menu, PlayShowsTheRectangleAtOnceAndTheInterstitialFourRealSecondsLaterWithTimeStopped) {
    game::AdsManager& ads = testing_support::startAdsManager(w.t);
    // The rectangle loaded once and put away, so Play finds it ready; the banner up, so
    // hiding it is seen.
    ads.ShowMREC();
    w.t.runFor(0.5);
    ads.HideMREC();
    ads.ShowBanner();
    w.t.runFor(0.5);
    ASSERT_TRUE(ads.BannerStatus);
    w.t->setTimeScale(0);
    // Counting starts here, after the warm-up above, so its own shows and hides stay out of the
    // lists compared below.
    const std::size_t from = w.t->system<Trace>().records().size();
    w.press("Canvas/Menu/PlayButton");
    EXPECT_TRUE(w.shown("Canvas/LoadingCover"));
    // The flags are read with no frame run since the press, so they must change within the click
    // itself; the trace records are read after another half second.
    EXPECT_TRUE(ads.BannerWasActive && !ads.BannerStatus && ads.MrecStatus)
        << "the banners hidden, then the rectangle asked for";
    w.t.runFor(0.5);
    const std::vector<std::string> first = {"Banner hide", "MREC hide", "MREC show"};
    EXPECT_EQ(testing_support::adShowsAndHides(w.t, from), first);
    // 0.5 s and 3.45 s make 3.95 s, still short of the four seconds; the 0.1 s step below takes it
    // to 4.05 s. With the time scale at zero, a wait on game time would never end.
    w.t.runFor(3.45);
    EXPECT_EQ(w.scene(), "MainMenu");
    EXPECT_EQ(testing_support::adShowsAndHides(w.t, from), first) << "nothing more before 4 s";
    w.t.runFor(0.1);
    // The earlier records are kept in front, so the comparison proves that the interstitial came
    // last and that nothing else was shown or hidden on the way.
    auto all = first;
    all.push_back("Interstitial show");
    EXPECT_EQ(testing_support::adShowsAndHides(w.t, from), all);
    EXPECT_TRUE(
        w.t->system<Trace>().contains({{"kind", "event"},
                                       {"name", "Placements"},
                                       {"params", {{"body", R"({"Interstitial":"Init"})"}}}}));
    EXPECT_TRUE(w.event("Play_Button"));
    w.t.step(2);
    EXPECT_EQ(w.scene(), "Inventory");
}

TEST_F(Menu, WithoutAnAdsManagerPlayStillLeadsToTheShop) {
    w.press("Canvas/Menu/PlayButton");
    w.press("Canvas/Menu/PlayButton"); // a second press does not queue a second load
    // Just past the four second wait, which runs its course even with no ads manager in the world.
    w.t.runFor(4.1);
    EXPECT_EQ(w.scene(), "Inventory");
    EXPECT_TRUE(w.t->findByName("InventoryMarker"));
}

TEST_F(Menu, ConfirmedQuitEndsTheGameWithTheStoreOnDisk) {
    auto file = w.t.dataDir() / "prefs.sqlite";
    // The in-memory store cannot show what reached the disk, so a store with a file takes its
    // place before the value is set. No frame runs between the press and the reading, so the quit
    // itself has to write the file.
    w.t->setPrefs(std::shared_ptr<PreferenceStore>(PreferenceStore::open(file)));
    w.t->prefs().setInt("SniperLvlMax", 4);
    w.press("Canvas/ExitPanel/Yes");
    EXPECT_TRUE(w.t->app().quitRequested());
    EXPECT_EQ(intOnDisk(file, "SniperLvlMax"), 4);
}

TEST_F(Menu, NoUnmutesTheSoundsOnlyWhenSoundAndMusicAreBothOn) {
    struct Case {
        const char *sound, *music;
        bool unmuted;
    };
    auto& music = *w.at("Music").get<AudioSource>();
    for (Case c :
         {Case{"True", "True", true}, Case{"True", "False", false}, Case{"False", "True", false}}) {
        w.prefs->setString("SoundOn", c.sound);
        w.prefs->setString("MusicOn", c.music);
        // Muted again before each case, so a source left audible by the case before cannot pass
        // for one that No() unmuted.
        music.mute = true;
        w.the<game::MenuManager>().No();
        EXPECT_EQ(music.mute, !c.unmuted) << c.sound << " " << c.music;
    }
}

TEST_F(Menu, LinksOpenTheirSettingsAndNothingWithoutOne) {
    w.press("Canvas/Menu/RateUs");
    // This stops the test when nothing was opened, because the next line reads the first element.
    // The rfind from position 0 that follows is a test for how the link starts.
    ASSERT_EQ(w.linksOpened.size(), 1u);
    EXPECT_EQ(w.linksOpened[0].rfind("https://play.google.com/store/apps/", 0), 0u);
    w.press("Canvas/Menu/MoreGames"); // no ads manager to hold the link: nothing opens
    EXPECT_EQ(w.linksOpened.size(), 1u);
    game::AdsManager& ads = testing_support::addAdsManager(w.t);
    ads.MoreGames = "https://example.com/more";
    ads.PrivacyPolicy = "https://example.com/privacy";
    w.press("Canvas/Menu/MoreGames");
    w.press("Canvas/Menu/Privacy");
    // The first entry is compared with itself, so what is checked here is that exactly two links
    // were added, in the order of the presses.
    EXPECT_EQ(w.linksOpened, (std::vector<std::string>{w.linksOpened[0], "https://example.com/more",
                                                       "https://example.com/privacy"}));
}

TEST_F(Menu, AnEnvironmentsVideoOpensItWhileTheCoinsVideoStillPaysCoins) {
    testing_support::startAdsManager(w.t);
    const int before = w.prefs->getInt("HightScore");
    const std::string ancient = "Canvas/EnvironmentPanel/Cards/Ancient/";
    panels().Open(&w.at("Canvas/EnvironmentPanel"));
    w.press(ancient + "Locked/Watch");
    w.t.runFor(6);
    // Ancient is environment 1, so its video writes "mode1"; "mode2" must stay untouched.
    EXPECT_EQ(w.prefs->getInt("mode1"), 1);
    EXPECT_TRUE(w.shown(ancient + "Open"));
    EXPECT_FALSE(w.shown(ancient + "Locked"));
    EXPECT_EQ(w.prefs->getInt("HightScore"), before) << "the video opened, it did not pay";
    EXPECT_EQ(w.prefs->getInt("mode2"), 0);
    // The second video comes from the reward panel. It must add 2000 coins and open nothing, which
    // shows that the environment asked for by the first video was forgotten once that one had paid
    // out.
    w.press("Canvas/RewardPanel/Watch");
    w.t.runFor(6);
    EXPECT_EQ(w.prefs->getInt("HightScore"), before + 2000);
    EXPECT_EQ(w.prefs->getInt("mode2"), 0);
}

TEST_F(Menu, AnEnvironmentsVideoHoldsTheModeOnlyWhileItIsOnScreen) {
    testing_support::startAdsManager(w.t);
    // The same key holds a string here and the number 2 while the video is up, so putting it back
    // means restoring the value with its type.
    w.prefs->setString("mode", "notModern"); // as a level list leaves it
    panels().Open(&w.at("Canvas/EnvironmentPanel"));
    w.press("Canvas/EnvironmentPanel/Cards/ModernNight/Locked/Watch");
    w.t.step();
    EXPECT_EQ(w.prefs->getInt("mode"), 2) << "the video is on screen";
    w.t.runFor(6);
    EXPECT_EQ(w.prefs->getInt("mode2"), 1);
    EXPECT_EQ(w.prefs->getString("mode"), "notModern") << "back as it was once the video closed";
}

TEST(LoadingPercentage, ShowsTheFillCutTowardZero) {
    FrontendWorld w;
    w.t.loadSceneJson(R"({"objects": [
        {"name": "Bar", "components": [{"class": "Image"}]},
        {"name": "Percent", "components": [{"class": "Text"},
            {"class": "LoadinPercentage", "fields": {"image": "Bar"}}]}]})");
    auto& bar = *w.at("Bar").get<Image>();
    for (auto [fill, shown] :
         {std::pair{0.0f, "0%"}, {0.999f, "99%"}, {0.5f, "50%"}, {1.0f, "100%"}}) {
        // 0.999 is the telling case: it makes 99.9, which rounding would show as 100% before the
        // bar is full.
        bar.fillAmount = fill;
        w.t.step();
        EXPECT_EQ(w.at("Percent").get<Text>()->text(), shown) << fill;
    }
}

TEST(LoadingPercentage, TheMenuCoverFillsOverItsWait) {
    FrontendWorld w;
    w.load("MainMenu");
    w.t.step();
    w.press("Canvas/Menu/PlayButton");
    // 2.01 s of the four second wait is 50.25%, cut to 50%. The extra hundredth keeps the sum of
    // the frames from ending just under half, which would read 49%.
    w.t.runFor(2.01);
    EXPECT_EQ(w.at("Canvas/LoadingCover/Percent").get<Text>()->text(), "50%");
}

} // namespace
