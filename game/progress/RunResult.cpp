/*
 * Scores a finished run against the star rules and checks those rules when scene data is
 * validated. Both go through figure(), so a measure the check accepts is one the scoring can read.
 */
#include "game/progress/RunResult.h"

#include <algorithm>
#include <optional>

namespace game {

namespace {
constexpr int kMostStars = 3;

// No value means an unknown name, which differs from a figure that is 0. A new measure also
// belongs in the message of checkRule().
std::optional<float> figure(const RunResult& r, const std::string& measure) {
    if (measure == "accuracy") return r.accuracy();
    if (measure == "kills") return float(r.kills);
    if (measure == "coins") return float(r.coins);
    if (measure == "bestShot") return r.bestShot;
    if (measure == "timeLeft") return r.timeLeft;
    return std::nullopt;
}
} // namespace

bool knownMeasure(const std::string& measure) {
    return figure(RunResult{}, measure).has_value();
}

// A won run with 5 kills and accuracy 0.4, under the rules kills 5 and accuracy 0.5, gets 2 stars:
// the limit itself counts as met.
int starsFor(const RunResult& result, const std::vector<StarRule>& rules) {
    if (!result.won) return 0;
    int stars = 1;
    for (const StarRule& rule : rules) {
        std::optional<float> value = figure(result, rule.measure);
        if (value && *value >= rule.atLeast) ++stars;
    }
    // More rules than spare stars are allowed: four met make 5, cut to 3.
    return std::min(stars, kMostStars);
}

static void checkRule(const StarRule& rule) {
    if (!knownMeasure(rule.measure))
        throw engine::FieldError("measure \"" + rule.measure +
                                 "\" is none of accuracy, kills, coins, bestShot, timeLeft");
}

static const bool starRuleRegistered = engine::reflect<StarRule>("StarRule")
                                           .field("measure", &StarRule::measure)
                                           .field("atLeast", &StarRule::atLeast)
                                           .validate(&checkRule)
                                           .done();

} // namespace game
