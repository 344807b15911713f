// The weapon shop scene: ownership, paging, buying and the ways out.
#include "engine/ui/Text.h"
#include "game/frontend/WeaponSwitch.h"
#include "kits/tween/TweenAnimation.h"
#include "tests/game/ads/ManagerWorld.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

const char* const kModels[] = {"Pistol",       "Smg",          "Shotgun",
                               "AssaultRifle", "HuntingRifle", "SniperRifle"};

struct Shop : ::testing::Test {
    FrontendWorld w;
    void SetUp() override { start(); }
    void start() {
        w.load("Inventory");
        w.t.step();
    }
    game::WeaponSwitch& shop() { return w.the<game::WeaponSwitch>(); }
    std::string price() { return w.at("Canvas/Price/Amount").get<Text>()->text(); }
    bool modelShown(int i) { return w.shown(std::string("Weapons/") + kModels[i]); }
    bool lockShown(int i) { return w.shown("Canvas/GunsRow/Gun" + std::to_string(i) + "/Lock"); }
    bool leaving(int i) {
        for (const auto& c : w.at(std::string("Weapons/") + kModels[i]).components())
            if (auto* tween = dynamic_cast<kits::TweenAnimation*>(c.get());
                tween && tween->id == "2")
                return tween->playing();
        return false;
    }
};

TEST_F(Shop, TheFirstStartGivesTheFirstWeaponAndLocksTheRest) {
    EXPECT_EQ(w.prefs->getInt("currentWeapon0"), 1);
    EXPECT_EQ(price(), "Owned");
    EXPECT_TRUE(w.shown("Canvas/Price/PlayButtons"));
    EXPECT_FALSE(w.shown("Canvas/Price/BuyButton"));
    EXPECT_FALSE(lockShown(0));
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(lockShown(i)) << i;
    EXPECT_EQ(w.at("Canvas/GunsRow/Gun5/Name").get<Text>()->text(), "SNIPER RIFLE");
}

TEST_F(Shop, AWeaponIsFreeOnlyBeforeAnyHunt) {
    // A hunt has been entered already: no weapon is given again.
    FrontendWorld again;
    again.prefs->setInt("currentWeapon", 2);
    again.load("Inventory");
    again.t.step();
    EXPECT_FALSE(again.prefs->hasKey("currentWeapon0"));
    EXPECT_TRUE(again.shown("Canvas/Price/BuyButton"));
}

TEST_F(Shop, PagingWrapsRoundAndTheModelChangesAfterItsDelay) {
    shop().preVehicle();
    EXPECT_EQ(shop().current, 5);
    EXPECT_TRUE(leaving(0));
    w.t.runFor(0.4);
    EXPECT_TRUE(modelShown(0)) << "the new model comes in after 0.45 s";
    w.t.runFor(0.1);
    EXPECT_TRUE(modelShown(5));
    EXPECT_FALSE(modelShown(0));
    shop().nextVehicle();
    EXPECT_EQ(shop().current, 0);
    shop().nextVehicle(); // a second page before the first has shown
    w.t.runFor(0.5);
    EXPECT_EQ(shop().current, 1);
    EXPECT_TRUE(modelShown(1));
    EXPECT_FALSE(modelShown(0) || modelShown(5));
    EXPECT_EQ(price(), "1500");
}

TEST_F(Shop, PickingTheShownWeaponAgainDoesNothing) {
    w.t.runFor(1); // the leaving animation of the first start is over
    shop().BtnClicked(0);
    EXPECT_FALSE(leaving(0));
    shop().BtnClicked(1);
    EXPECT_TRUE(leaving(0));
    shop().SwitchGun(17); // a button beyond the list
    EXPECT_EQ(shop().current, 1);
}

TEST_F(Shop, BuyingTakesExactlyThePriceAndNeedsEnoughCoins) {
    struct Case {
        int balance;
        bool bought;
        int after;
    };
    for (Case c : {Case{1499, false, 1499}, Case{1500, true, 0}, Case{4000, true, 2500}}) {
        FrontendWorld fresh;
        fresh.prefs->setInt("HightScore", c.balance);
        fresh.load("Inventory");
        fresh.t.step();
        auto& s = fresh.the<game::WeaponSwitch>();
        s.SwitchGun(1); // the SMG, 1500 coins
        fresh.t.runFor(0.5);
        s.BuyObject();
        EXPECT_EQ(fresh.prefs->hasKey("currentWeapon1"), c.bought) << c.balance;
        EXPECT_EQ(fresh.shown("Canvas/NotEnough"), !c.bought) << c.balance;
        fresh.t.runFor(0.5);
        EXPECT_EQ(fresh.prefs->getInt("HightScore"), c.after) << c.balance;
        EXPECT_EQ(fresh.shown("Canvas/Price/PlayButtons"), c.bought);
        // The bought gun's button drops its lock at once, not at the next visit.
        EXPECT_EQ(fresh.shown("Canvas/GunsRow/Gun1/Lock"), !c.bought) << c.balance;
        // The spend floats below the coin counter under the gun's name.
        SceneObject* spend = fresh.t->findByPath("Canvas/CoinFloat/Text");
        EXPECT_EQ(spend ? spend->get<Text>()->text() : "", c.bought ? "-1500 SMG" : "");
        s.BuyObject(); // an owned weapon is not paid for again
        EXPECT_EQ(fresh.prefs->getInt("HightScore"), c.after);
    }
}

TEST_F(Shop, AHuntIsEnteredWithTheShownWeaponAfterTheCoverWait) {
    w.prefs->setInt("currentWeapon3", 1);
    shop().SwitchGun(3);
    w.t.runFor(0.5);
    w.press("Canvas/Price/PlayButtons/HuntTropical");
    EXPECT_TRUE(w.shown("Canvas/LoadingCover"));
    EXPECT_EQ(w.prefs->getInt("currentWeapon"), 3);
    w.t->setTimeScale(0); // the wait is of real time
    w.t.runFor(6.4);
    EXPECT_EQ(w.scene(), "Inventory");
    w.t.runFor(0.2);
    EXPECT_EQ(w.scene(), "Tropical");
}

TEST_F(Shop, TheCoversRectangleGoesAwayWhenTheHuntOpens) {
    // A hunt that shows no ads of its own (the jeep's) would keep it over its controls.
    game::AdsManager& ads = testing_support::startAdsManager(w.t);
    ads.ShowMREC(); // loaded once and put away, so the cover finds it ready
    w.t.runFor(0.5);
    ads.HideMREC();
    w.press("Canvas/Price/PlayButtons/HuntTropical");
    w.t.runFor(0.5);
    EXPECT_TRUE(ads.MrecStatus) << "the cover shows the rectangle while it waits";
    w.t.runFor(6.2);
    ASSERT_EQ(w.scene(), "Tropical");
    EXPECT_FALSE(ads.MrecStatus);
}

TEST_F(Shop, AHuntWithNoSceneFileYetKeepsThePlayerInTheShop) {
    w.press("Canvas/Price/PlayButtons/HuntJungle");
    w.t.step(2);
    EXPECT_TRUE(w.log.contains("scene 'Jungle' (build index 3) has no file yet: staying here"));
    EXPECT_FALSE(w.shown("Canvas/LoadingCover"));
    w.t.runFor(7);
    EXPECT_EQ(w.scene(), "Inventory");
    w.press("Canvas/TopBar/BackButton"); // and every other way out still works
    w.t.runFor(4.1);
    EXPECT_EQ(w.scene(), "MainMenu");
}

TEST_F(Shop, RateUsOpensNothing) {
    shop().Rateus();
    EXPECT_TRUE(w.linksOpened.empty());
}

} // namespace
