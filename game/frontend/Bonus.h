#pragma once
// The bonus panel's three store links of the maker's other games. Each pays 40 coins 5 s of game
// time after a tap, within its limit: the first two once per visit of the menu, the third once
// ever ("Once").
#include "engine/core/Routine.h"
#include "game/frontend/ScoreManager.h"

#include <string>

namespace game {

class Bonus : public engine::Behaviour {
public:
    static constexpr int kBonusCoins = 40;
    static constexpr double kBonusDelay = 5;

    engine::Ref<ScoreManager> _ScoreManager;
    int togle = 1;
    int togleRate = 1;
    std::string rateUsLink, downloadItLink, downloadItTrailLink;

    void start() override;
    void RateUs();
    void DownloadIt();
    void DownlodItTrail();
    void AdScoring();

private:
    engine::Routine payLater();
    void open(const std::string& link);
};

} // namespace game
