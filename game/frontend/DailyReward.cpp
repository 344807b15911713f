#include "game/frontend/DailyReward.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/LocalClock.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneRefs.h"
#include "game/frontend/ScoreManager.h"

#include <cmath>
#include <cstdio>

namespace game {

using namespace prefkeys;

DailyReward::DailyReward() : now([this] { return localclock::now(world()); }) {}

void DailyReward::awake() {
    // The stored moment has not been read yet, so the flare follows whatever canGetReward holds so
    // far; start() repaints once the flag is worked out.
    UpdateDay();
}

void DailyReward::start() {
    engine::PreferenceStore& prefs = world().prefs();
    if (!prefs.hasKey(kLastRewarded)) {
        setShown(RewardPanel, true);
        prefs.setString(kLastRewarded, std::to_string(now()));
    }
    const std::string& stored = prefs.getString(kLastRewarded);
    if (auto moment = localclock::parse(stored)) {
        lastRewarded = *moment;
    } else {
        // An unreadable moment cannot say how long ago the last reward was: count it as long
        // ago, so the player is owed the reward rather than kept waiting for ever.
        engine::log::game::warning("LastRewarded holds '" + stored +
                                   "', which is no moment: " + "the daily reward is due");
        lastRewarded = 0;
    }
    canGetReward = CanGetReward();
    if (canGetReward) setShown(RewardPanel, true);
    UpdateDay();
}

// A tick is a ten-thousandth of a millisecond. With a wait of 10 s and 40000000 ticks gone,
// milisec is 4000, milisecToWait 10000 and secondsLeft 6. At exactly 0 the reward is not due yet;
// it has to fall below.
bool DailyReward::CanGetReward() {
    difference = now() - lastRewarded; // a clock set back wraps round: due at once
    milisec = difference / 10000;
    milisecToWait = float(std::int64_t(secondsToWait) * 1000); // a long wait must not overflow
    secondsLeft = (milisecToWait - float(milisec)) / 1000;
    return secondsLeft < 0;
}

std::string DailyReward::countdown(float secondsLeft) {
    // Whole numbers in 64 bits, so that no wait a scene can set overflows them.
    std::int64_t h = std::int64_t(secondsLeft) / 3600;
    // Taking the whole hours off first leaves less than an hour for the minutes: 3725 s gives 1 h,
    // then 125 s left, which is 2 m and 5 s.
    secondsLeft -= float(h * 3600);
    std::int64_t m = std::int64_t(secondsLeft) / 60;
    std::int64_t s = std::llround(std::fmod(secondsLeft, 60.0f));
    // 59.6 seconds rounds up to a whole minute, not to "60s".
    if (s == 60) s = 0, m += 1;
    // The carry can run on, so seconds are settled before minutes: 3599.6 s gives 59 m and 60 s,
    // then 60 m and 0 s, and ends as "01h 00m 00s".
    if (m == 60) m = 0, h += 1;
    char text[64];
    std::snprintf(text, sizeof text, "%02lldh %02lldm %02llds", static_cast<long long>(h),
                  static_cast<long long>(m), static_cast<long long>(s));
    return text;
}

void DailyReward::update() {
    canGetReward = CanGetReward();
    if (canGetReward) {
        if (displayText) displayText->setText("COLLECT");
        if (MenuText) MenuText->setText("READY");
        if (rewardButton) rewardButton->interactable = true;
        return;
    }
    if (rewardButton) rewardButton->interactable = false;
    // secondsLeft is fresh from the CanGetReward() call above and cannot be negative here, since a
    // negative value would have counted as due.
    std::string left = countdown(secondsLeft);
    if (displayText) displayText->setText(left);
    if (MenuText) MenuText->setText(left);
}

void DailyReward::GetReward() {
    if (!canGetReward) return;
    engine::PreferenceStore& prefs = world().prefs();
    lastRewarded = now();
    prefs.setString(kLastRewarded, std::to_string(lastRewarded));
    int day = prefs.getInt(kDay) + 1;
    // A stored day outside the cycle starts it over.
    if (day > kDays - 1 || day < 0) day = 0;
    prefs.setInt(kDay, day);
    Reward(day);
    canGetReward = false;
    UpdateDay();
    engine::log::game::info("We got our 'Daily' Reward!");
}

int DailyReward::coinsFor(int day) {
    if (day == 0) return 1000;
    if (day >= 1 && day <= 5) return (day + 1) * 1000;
    return 0;
}

void DailyReward::Reward(int day) {
    if (int coins = coinsFor(day)) {
        if (ScoreManager* wallet = ScoreManager::Instance())
            wallet->AddScore(coins, "daily reward");
        else
            engine::log::game::error("no wallet in the scene: the daily reward's coins are lost");
    }
    setShown(DailyRewardPanel, false);
    engine::log::game::info("given rewarded :" + std::to_string(day));
    UpdateDay();
}

// The stored day itself gets the collected face but no tick: with 3 stored, buttons 0 to 3 look
// collected and ticks 0 to 2 show. The last day has its own pair of faces.
void DailyReward::UpdateDay() {
    int d = world().prefs().getInt(kDay);
    for (std::size_t i = 0; i < DayButton.size(); ++i) {
        int day = int(i);
        bool last = day == kDays - 1;
        const engine::Ref<engine::Image>& face =
            day <= d ? (last ? Collected7 : Collected) : (last ? NotCollected7 : NotCollected);
        showFace(DayButton[i].get(), face.get());
        if (engine::Image* tick = refAt(CollectedTick, i)) tick->object().setActive(day < d);
    }
    setShown(MnebtnFlare, canGetReward);
}

static const bool dailyRewardRegistered =
    engine::reflect<DailyReward>("DailyReward")
        .field("secondsToWait", &DailyReward::secondsToWait)
        .field("canGetReward", &DailyReward::canGetReward)
        .field("rewardButton", &DailyReward::rewardButton)
        .field("displayText", &DailyReward::displayText)
        .field("MenuText", &DailyReward::MenuText)
        .field("DayButton", &DailyReward::DayButton)
        .field("CollectedTick", &DailyReward::CollectedTick)
        .field("Collected", &DailyReward::Collected)
        .field("NotCollected", &DailyReward::NotCollected)
        .field("Collected7", &DailyReward::Collected7)
        .field("NotCollected7", &DailyReward::NotCollected7)
        .field("secondsLeft", &DailyReward::secondsLeft)
        .field("milisecToWait", &DailyReward::milisecToWait)
        .field("RewardPanel", &DailyReward::RewardPanel)
        .field("MnebtnFlare", &DailyReward::MnebtnFlare)
        .field("DailyRewardPanel", &DailyReward::DailyRewardPanel)
        .op("GetReward", &DailyReward::GetReward)
        .op("Reward", &DailyReward::Reward)
        .op("UpdateDay", &DailyReward::UpdateDay)
        .done();

} // namespace game
