// The bonus panel's links and the cross-promotion entry of the menu.
#include "game/frontend/Bonus.h"
#include "game/frontend/CrossPromoManager.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

// SetUp() opens the menu once, and a test calls start() again to play a return to it. The
// preferences belong to the world, so coins and flags last across that reload while the scene's
// components are built anew.
struct Links : ::testing::Test {
    FrontendWorld w;
    void SetUp() override { start(); }
    void start() {
        w.load("MainMenu");
        w.t.step();
    }
    int coins() { return w.prefs->getInt("HightScore"); }
};

TEST_F(Links, EachLinkPaysOncePerVisitFiveGameSecondsAfterItsFirstTap) {
    for (const char* link : {"RateUs", "DownloadIt"}) {
        int before = coins();
        // All three taps come before any time passes, so they share one wait and one payment.
        for (int i = 0; i < 3; ++i)
            w.press(std::string("Canvas/BonusPanel/") + link);
        w.t->setTimeScale(0.5); // the wait is of game time
        // At half speed 9.9 s are 4.95 game seconds, just short of five; the next 0.2 s bring
        // 5.05.
        w.t.runFor(9.9);
        EXPECT_EQ(coins(), before) << link;
        w.t.runFor(0.2);
        EXPECT_EQ(coins(), before + 40) << link;
        w.t->setTimeScale(1);
        // Longer than a whole wait, so a payment started by the second or third tap would show
        // here.
        w.t.runFor(6);
        EXPECT_EQ(coins(), before + 40) << link << " pays once";
    }
    EXPECT_EQ(w.linksOpened.size(), 6u) << "every tap opens its link";
    start(); // a new visit of the menu
    w.press("Canvas/BonusPanel/RateUs");
    w.t.runFor(5.1);
    // 40 for each of the two links on the first visit, and 40 more now.
    EXPECT_EQ(coins(), 120);
}

TEST_F(Links, TheThirdLinkPaysOnceEver) {
    EXPECT_EQ(w.prefs->getString("Once"), "True");
    w.press("Canvas/BonusPanel/DownloadItTrail");
    // The flag falls at the tap, before the coins arrive five seconds later.
    EXPECT_EQ(w.prefs->getString("Once"), "False");
    w.t.runFor(5.1);
    EXPECT_EQ(coins(), 40);
    start();
    w.press("Canvas/BonusPanel/DownloadItTrail");
    w.t.runFor(5.1);
    EXPECT_EQ(coins(), 40);
    EXPECT_EQ(w.prefs->getString("Once"), "False");
    EXPECT_EQ(w.linksOpened.size(), 2u);
}

TEST_F(Links, CrossPromotionShowsOneGameAndMovesOnRoundTheList) {
    // Joins the indices of all active entries, so a result of "0" also proves that the other two
    // are hidden.
    auto shownEntry = [&] {
        std::string shown;
        for (int i = 0; i < 3; ++i)
            if (w.at("Canvas/Menu/CrossPromo/Promo" + std::to_string(i)).activeSelf())
                shown += std::to_string(i);
        return shown;
    };
    EXPECT_EQ(shownEntry(), "0");
    for (int expected : {1, 2, 0}) {
        // "CrossEnable" is the index of the entry on show, so this presses the visible one's
        // button; the tap then moves the index 0, 1, 2 and back to 0.
        w.press("Canvas/Menu/CrossPromo/Promo" + std::to_string(w.prefs->getInt("CrossEnable")) +
                "/Get");
        EXPECT_EQ(w.prefs->getInt("CrossEnable"), expected);
        EXPECT_EQ(shownEntry(), std::to_string(expected));
    }
    EXPECT_EQ(w.linksOpened.size(), 3u);
}

TEST(CrossPromotion, AnIndexBeyondTheListShowsTheSceneAsItIsUntilTheNextTap) {
    FrontendWorld w;
    w.prefs->setInt("CrossEnable", 7);
    w.load("MainMenu");
    w.t.step();
    EXPECT_TRUE(w.log.contains("Nothing"));
    // From 7 the index goes to 0, not to 8, and the first entry shows again.
    w.the<game::CrossPromoManager>().DownloadGame("https://example.com/game");
    EXPECT_EQ(w.prefs->getInt("CrossEnable"), 0);
    EXPECT_TRUE(w.at("Canvas/Menu/CrossPromo/Promo0").activeSelf());
}

} // namespace
