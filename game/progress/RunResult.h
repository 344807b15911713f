#pragma once
// What one run of a hunt earned, and the rules that turn it into stars. A won run earns the
// first star; each rule it meets (scene data) earns one more, up to three. A lost run earns
// none.
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace game {

struct RunResult {
    bool won = false;
    int coins = 0;
    int kills = 0;
    int shots = 0;
    int hits = 0;
    float bestShot = 0; // metres of the longest hit
    std::string bestZone;
    float timeLeft = 0; // seconds left on a countdown

    float accuracy() const { return shots > 0 ? float(hits) / float(shots) : 0; }
};

// "accuracy" (hits per shot, 0 to 1), "kills", "coins", "bestShot" (metres), "timeLeft" (s).
struct StarRule {
    std::string measure;
    float atLeast = 0;
};

// Whether `measure` names one of the figures above.
bool knownMeasure(const std::string& measure);
int starsFor(const RunResult& result, const std::vector<StarRule>& rules);

} // namespace game

template <>
struct engine::IsRecord<game::StarRule> : std::true_type {};
