// The daily reward on a wall clock the test moves.
#include "game/frontend/DailyReward.h"
#include "engine/scene/WorldSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace frontend_test;

namespace {

// A tick is 100 ns, the unit of the fixture's clock and of the stored LastRewarded text.
constexpr std::uint64_t kSecond = 10'000'000; // ticks

struct Daily : ::testing::Test {
    // The reward reads its moment from w.clock, so time passes for it only when a test adds ticks.
    // Stored values a test depends on are written before start().
    FrontendWorld w;
    // Starts the menu with the constructed wait of 10 s.
    void start() {
        w.load("MainMenu");
        // The wait is replaced after the load, which creates the component, and before the step,
        // in which its start runs.
        reward().secondsToWait = 10;
        w.t.step();
    }
    game::DailyReward& reward() { return w.the<game::DailyReward>(); }
    std::string caption() { return w.at("Canvas/DailyPanel/Collect/Label").get<Text>()->text(); }
    bool collectable() { return w.at("Canvas/DailyPanel/Collect").get<Button>()->interactable; }
    void lastRewardedSecondsAgo(std::uint64_t seconds) {
        // For 60 seconds this stores a moment 600,000,000 ticks before the clock. The subtraction
        // is unsigned, so the span must not exceed the clock.
        w.prefs->setString("LastRewarded", std::to_string(w.clock - seconds * kSecond));
    }
};

TEST_F(Daily, AFreshInstallCountsDownTenSecondsFromTheFirstStart) {
    start();
    EXPECT_TRUE(w.shown("Canvas/DailyPanel"));
    EXPECT_FALSE(collectable());
    EXPECT_EQ(caption(), "00h 00m 10s");
    EXPECT_EQ(w.at("Canvas/Menu/DailyButton/Timer").get<Text>()->text(), "00h 00m 10s");
    w.clock += 10 * kSecond; // exactly the wait: not yet
    w.t.step();
    EXPECT_FALSE(collectable());
    // This adds 10,001 ticks, one more than a millisecond, which is enough to pass the wait even
    // when time is counted in whole milliseconds.
    w.clock += kSecond / 1000 + 1;
    w.t.step();
    EXPECT_TRUE(collectable());
    EXPECT_EQ(caption(), "COLLECT");
    EXPECT_EQ(w.at("Canvas/Menu/DailyButton/Timer").get<Text>()->text(), "READY");
    EXPECT_FALSE(w.shown("Canvas/Menu/DailyButton/Flare")) << "the highlight waits for UpdateDay";
    reward().UpdateDay();
    EXPECT_TRUE(w.at("Canvas/Menu/DailyButton/Flare").activeSelf());
}

TEST_F(Daily, EachCollectionMovesTheCycleOnAndPaysTheNewDay) {
    struct Case {
        int dayBefore; // -1: absent
        int dayAfter;
        int coins;
    };
    // The stored day moves on by one and the new day is paid: 4 becomes 5 and pays 6000. An absent
    // day acts like 0. Day 6 pays no coins, and after it, or from a day outside the cycle such as
    // 9 or -4, the cycle restarts at 0 with 1000.
    for (Case c : {Case{-1, 1, 2000}, Case{0, 1, 2000}, Case{4, 5, 6000}, Case{5, 6, 0},
                   Case{6, 0, 1000}, Case{9, 0, 1000}, Case{-4, 0, 1000}}) {
        FrontendWorld fresh;
        if (c.dayBefore != -1) fresh.prefs->setInt("day", c.dayBefore);
        // Eleven seconds ago is just past the wait of ten, so the reward is due on the first step.
        fresh.prefs->setString("LastRewarded", std::to_string(fresh.clock - 11 * kSecond));
        fresh.load("MainMenu");
        fresh.the<game::DailyReward>().secondsToWait = 10;
        fresh.t.step();
        fresh.press("Canvas/DailyPanel/Collect");
        fresh.press("Canvas/DailyPanel/Collect"); // twice in one frame pays once
        EXPECT_EQ(fresh.prefs->getInt("day"), c.dayAfter) << c.dayBefore;
        EXPECT_EQ(fresh.prefs->getInt("HightScore"), c.coins) << c.dayBefore;
        EXPECT_EQ(fresh.prefs->getString("LastRewarded"), std::to_string(fresh.clock));
        EXPECT_FALSE(fresh.at("Canvas/DailyPanel").activeSelf());
        EXPECT_TRUE(fresh.log.contains("We got our 'Daily' Reward!"));
    }
}

TEST_F(Daily, TheDayButtonsShowWhatWasCollected) {
    w.prefs->setInt("day", 1);
    lastRewardedSecondsAgo(60);
    start();
    reward().GetReward(); // day 1 -> 2
    // The expected colours are read from the scene's own sample faces, so a change of palette
    // there needs no change here.
    const Color collected = w.at("Canvas/Faces/DayCollected").get<Image>()->color;
    const Color waiting = w.at("Canvas/Faces/DayNotCollected").get<Image>()->color;
    const Color seventh = w.at("Canvas/Faces/Day7NotCollected").get<Image>()->color;
    auto day = [&](int i) { return "Canvas/DailyPanel/Days/Day" + std::to_string(i + 1); };
    // With day at 2, buttons 0 to 2 have the collected colour, 3 to 5 the waiting one and 6 its
    // own. Only 0 and 1 carry a tick: the day just collected is coloured but not ticked.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w.at(day(i)).get<Image>()->color, i <= 2   ? collected
                                                    : i == 6 ? seventh
                                                             : waiting)
            << i;
        EXPECT_EQ(w.at(day(i) + "/Tick").activeSelf(), i < 2) << i;
    }
}

TEST_F(Daily, AWaitOfYearsCountsDownWithoutOverflowing) {
    start();
    reward().secondsToWait = 400'000'000; // 4e11 ms: beyond 32 bits
    w.t.step();
    EXPECT_FALSE(collectable());
    // 400,000,000 / 3600 is 111,111.1, and hours are neither cut to two digits nor folded into
    // days. Minutes and seconds are left out of the comparison.
    EXPECT_EQ(caption().substr(0, 7), "111111h") << caption();
}

TEST_F(Daily, AClockSetBackOrAnUnreadableMomentMakesTheRewardDue) {
    // The first moment lies an hour ahead of the clock, and the last number is larger than 64 bits
    // can hold. Unlike an absent value, which starts the wait, these make the reward due at once,
    // and collecting replaces them with a valid moment.
    for (std::string stored :
         {std::to_string(w.clock + 3600 * kSecond), std::string("yesterday"), std::string("12a"),
          std::string(""), std::string("-5"), std::string("99999999999999999999999")}) {
        FrontendWorld fresh;
        fresh.prefs->setString("LastRewarded", stored);
        fresh.load("MainMenu");
        fresh.t.step();
        EXPECT_TRUE(fresh.at("Canvas/DailyPanel/Collect").get<Button>()->interactable) << stored;
        fresh.press("Canvas/DailyPanel/Collect");
        EXPECT_EQ(fresh.prefs->getString("LastRewarded"), std::to_string(fresh.clock)) << stored;
    }
}

TEST(DailyCountdown, ReadsHoursMinutesAndSeconds) {
    // Seconds are rounded before they are split, so the carry reaches the larger units: 59.6
    // becomes 60 and reads 00h 01m 00s, never 60s.
    for (auto [seconds, text] : {std::pair{10.0f, "00h 00m 10s"},
                                 {83109.0f, "23h 05m 09s"},
                                 {9.6f, "00h 00m 10s"},
                                 {59.6f, "00h 01m 00s"},
                                 {3599.7f, "01h 00m 00s"},
                                 {0.2f, "00h 00m 00s"}})
        EXPECT_EQ(game::DailyReward::countdown(seconds), text) << seconds;
}

} // namespace

// Without a test's clock the reward reads the world's, which the world setting "clock" fixes.
TEST(DailyWorldClock, TheFirstStartStoresTheWorldClocksMoment) {
    FrontendWorld w;
    // The setting has to be in place before the scene starts, because the first start stores the
    // moment it reads.
    w.t->system<engine::WorldSettings>().overlay({{"clock", "2026-06-01T09:00:00"}});
    w.t.loadScene("data/scenes/MainMenu.json");
    auto& reward = w.the<game::DailyReward>();
    reward.secondsToWait = 10;
    w.t.step(); // the start, one frame of real time after the setting
    const std::uint64_t start = *engine::WallClock::parseIso("2026-06-01T09:00:00");
    // One frame is 10,000,000 / 60 ticks, rounded to 166,667, and the stored moment must match to
    // the tick.
    EXPECT_EQ(w.prefs->getString("LastRewarded"),
              std::to_string(start + std::uint64_t(std::llround(kSecond / 60.0))));
    // The two runs bracket the wait of ten seconds: 9.9 s is still short of it, and 10.1 s is past
    // it.
    w.t.runFor(9.9);
    EXPECT_FALSE(reward.canGetReward);
    w.t.runFor(0.2);
    EXPECT_TRUE(reward.canGetReward) << "due ten seconds of the run's real clock later";
}
