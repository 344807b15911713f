/*
 * Turns a list name and a level number into preference keys, and reads or raises the two figures
 * stored under them. One table of environment lists decides both which names are known and where
 * each one's current level is found.
 */
#include "game/progress/BestResults.h"

#include "game/frontend/LockingManagementAncient.h"
#include "game/frontend/LockingManagementDesert.h"
#include "game/frontend/LockingManagementJungle.h"
#include "game/frontend/LockingManagementModren.h"
#include "game/frontend/LockingManagementModrenNight.h"
#include "game/frontend/LockingManagementMountain.h"
#include "game/frontend/PrefKeys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace game::bestresults {

namespace {
constexpr std::string_view kSniperList = "Sniper";

// The environment lists and the level each last chose.
const std::array<std::pair<std::string_view, const int*>, 6>& environmentLevels() {
    // Holds pointers, not numbers, so each lookup sees the level chosen at that moment. A new list
    // needs a row, a larger array size and its name in checkList's message.
    static const std::array<std::pair<std::string_view, const int*>, 6> levels = {{
        {"JL", &LockingManagementJungle::LevelNumberJ},
        {"L", &LockingManagementDesert::LevelNumber},
        {"ML", &LockingManagementMountain::LevelNumberM},
        {"AL", &LockingManagementAncient::LevelNumberAncient},
        {"MMLD", &LockingManagementModren::LevelNumberMMD},
        {"MMLN", &LockingManagementModrenNight::LevelNumberMMN},
    }};
    return levels;
}
} // namespace

bool knownList(const std::string& list) {
    return list == kSniperList ||
           std::ranges::any_of(environmentLevels(), [&](auto& e) { return e.first == list; });
}

void checkList(const std::string& list) {
    if (!knownList(list))
        throw engine::FieldError("list \"" + list +
                                 "\" is none of Sniper, JL, L, ML, AL, MMLD, MMLN");
}

std::optional<int> currentLevel(engine::World& world, const std::string& list) {
    if (list == kSniperList) return world.prefs().getInt(prefkeys::kSniperLvl);
    for (auto& [name, level] : environmentLevels())
        if (name == list) return *level;
    return std::nullopt;
}

// These strings name saved data: with a changed spelling, results stored earlier are no longer
// found.
std::string starsKey(const std::string& list, int level) {
    return "BestStars" + list + std::to_string(level);
}

std::string coinsKey(const std::string& list, int level) {
    return "BestCoins" + list + std::to_string(level);
}

Best read(const engine::PreferenceStore& prefs, const std::string& list, int level) {
    return {prefs.getInt(starsKey(list, level)), prefs.getInt(coinsKey(list, level))};
}

// Stars and coins are compared separately, so the stored pair may come from two runs: 3 stars and
// 200 coins, then a run of 2 stars and 500 coins, leaves 3 and 500 and returns true. Equal figures
// write nothing.
bool record(engine::PreferenceStore& prefs, const std::string& list, int level, Best run) {
    Best best = read(prefs, list, level);
    bool rose = false;
    if (run.stars > best.stars) {
        prefs.setInt(starsKey(list, level), run.stars);
        rose = true;
    }
    if (run.coins > best.coins) {
        prefs.setInt(coinsKey(list, level), run.coins);
        rose = true;
    }
    return rose;
}

} // namespace game::bestresults
