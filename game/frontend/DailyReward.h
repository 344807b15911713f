#pragma once
// The timed coin reward of the main menu: collectable `secondsToWait` seconds after the last
// collection, on the machine's wall clock; each collection moves the seven-day cycle ("day") on
// by one and pays the coins of the new day. "LastRewarded" keeps the moment of the last
// collection as decimal ticks (LocalClock).
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class DailyReward : public engine::Behaviour {
public:
    static constexpr int kDays = 7;

    int secondsToWait = 10;
    bool canGetReward = true;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<engine::Text> displayText;
    engine::Ref<engine::Text> MenuText;
    std::vector<engine::Ref<engine::Image>> DayButton;
    std::vector<engine::Ref<engine::Image>> CollectedTick;
    engine::Ref<engine::Image> Collected, NotCollected;
    engine::Ref<engine::Image> Collected7, NotCollected7;
    std::uint64_t lastRewarded = 0;
    std::uint64_t difference = 0;
    std::uint64_t milisec = 0;
    float milisecToWait = 0;
    float secondsLeft = 0;
    engine::Ref<engine::SceneObject> RewardPanel;
    engine::Ref<engine::SceneObject> MnebtnFlare;
    engine::Ref<engine::SceneObject> DailyRewardPanel;

    // The current moment in ticks: the world's wall clock unless a test sets another.
    std::function<std::uint64_t()> now;

    DailyReward();

    void awake() override;
    void start() override;
    void update() override;

    bool CanGetReward();
    void GetReward();
    void Reward(int day);
    void UpdateDay();

    // Coins paid for reaching `day`: 1000 for day 0, 2000 to 6000 for days 1 to 5, else none.
    static int coinsFor(int day);
    // "23h 05m 09s" for a number of seconds left.
    static std::string countdown(float secondsLeft);
};

} // namespace game
