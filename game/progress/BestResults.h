#pragma once
// The best result of each level, kept in the store under keys of their own: "BestStars" and
// "BestCoins" followed by the level list's name and the level number ("BestStarsSniper3",
// "BestCoinsJL2"). A list is the sniper list ("Sniper") or an environment's key prefix ("JL",
// "L", "ML", "AL", "MMLD", "MMLN").
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <optional>
#include <string>

namespace game::bestresults {

bool knownList(const std::string& list);
// Refuses scene data that names no list (engine::FieldError).
void checkList(const std::string& list);
// The level being played from `list`: the sniper level chosen, or the environment's level.
std::optional<int> currentLevel(engine::World& world, const std::string& list);

std::string starsKey(const std::string& list, int level);
std::string coinsKey(const std::string& list, int level);

struct Best {
    int stars = 0;
    int coins = 0;
};
Best read(const engine::PreferenceStore& prefs, const std::string& list, int level);
// Keeps the better of the stored and the new figures, each on its own; true when either rose.
bool record(engine::PreferenceStore& prefs, const std::string& list, int level, Best run);

} // namespace game::bestresults
