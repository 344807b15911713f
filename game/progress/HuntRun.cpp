/*
 * Counts a run's shots, hits, kills and coins, then settles the run once: it pays for the course,
 * rates the run in stars, updates the level's stored best and builds a summary on the panel of the
 * outcome. The counting calls feed result_ until runEnded sets ended_, after which they change
 * nothing. The shot callbacks with and without a weapon end in the same counting code.
 */
#include "game/progress/HuntRun.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/ScoreManager.h"
#include "game/progress/BestResults.h"
#include "game/progress/ProgressUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
const engine::Color kGold{1, 0.85f, 0.3f, 1};

// The zone a wave-hunt ray struck: a hit zone's name ("HeadZone" reads "Head"), else the body.
std::string zoneOf(const engine::SceneObject& struck) {
    // The size test keeps an object named just "Zone" from yielding an empty name; it falls
    // through to "Body".
    std::string name = struck.name();
    constexpr std::string_view kZone = "Zone";
    if (name.ends_with(kZone) && name.size() > kZone.size())
        return name.substr(0, name.size() - kZone.size());
    if (name == "Head" || name == "Legs") return name;
    return "Body";
}

// Rounds down and stops at zero: 125.9 seconds reads "02:05".
std::string clockText(float seconds) {
    int whole = std::max(0, int(std::floor(seconds)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}
} // namespace

// With coursePay 500, payPerSecondLeft 10 and 12.35 seconds left, the pay is 500 + 123 = 623. A
// coursePay of 0 switches off the time bonus as well.
int HuntRun::payFor(float timeLeft) const {
    if (coursePay <= 0) return 0;
    return coursePay + int(std::floor(payPerSecondLeft * std::max(0.0f, timeLeft)));
}

void HuntRun::shotFired() {
    if (ended_) return;
    result_.shots += 1;
    shotHit_ = false;
}

void HuntRun::shotFired(const kits::Weapon&) {
    shotFired();
}

void HuntRun::shotHit(float distance, const std::string& zone) {
    countHit(distance, zone);
}

// A strike with heard false leaves both the hit count and the best shot untouched.
void HuntRun::shotStruck(const kits::Weapon&, engine::SceneObject& struck, float distance,
                         bool heard) {
    if (heard) countHit(distance, zoneOf(struck));
}

void HuntRun::countHit(float distance, const std::string& zone) {
    if (ended_) return;
    // One shot adds at most one hit however many things it strikes, until shotFired clears the
    // flag. The distance below is still compared for each strike, so a later, farther one can
    // become the best shot.
    if (!shotHit_) result_.hits += 1;
    shotHit_ = true;
    if (distance > result_.bestShot) {
        result_.bestShot = distance;
        result_.bestZone = zone;
    }
}

// The pay is only tallied for the summary here; the wallet is credited in this class for the
// course alone.
void HuntRun::animalKilled(const engine::SceneObject*, int pay) {
    if (ended_) return;
    result_.kills += 1;
    result_.coins += pay;
}

// Only the first call settles the run, so a second one can neither pay the course again nor build
// another summary.
void HuntRun::runEnded(bool won, float timeLeft) {
    if (ended_) return;
    ended_ = true;
    result_.won = won;
    result_.timeLeft = std::max(0.0f, timeLeft);
    int pay = won ? payFor(timeLeft) : 0;
    if (pay > 0) {
        if (ScoreManager* wallet = ScoreManager::Instance()) wallet->AddScore(pay, "course");
        // Added before the best is recorded below, so the stored coins include the course pay.
        result_.coins += pay;
    }
    // Rated only now because starsFor takes the whole result, with won, timeLeft and coins already
    // final.
    stars_ = starsFor(result_, starRules);
    // Only a won run is a result of its level: a lost one may show the best, never raise it.
    if (std::optional<int> level = bestresults::currentLevel(world(), list)) {
        // Read before record may overwrite the stored stars; the max below then brings in this
        // run's own.
        bestStars_ = bestresults::read(world().prefs(), list, *level).stars;
        if (won)
            newBest_ = bestresults::record(world().prefs(), list, *level, {stars_, result_.coins});
        bestStars_ = std::max(bestStars_, stars_);
    }
    if (engine::SceneObject* panel = (won ? wonPanel : lostPanel).get()) showSummary(*panel);
}

std::string HuntRun::summaryText() const {
    const RunResult& r = result_;
    std::string text = "Coins  +" + std::to_string(r.coins) + "\nKills  " + std::to_string(r.kills);
    // A run without a shot (a course driven) has no shots to tell of.
    if (r.shots > 0) {
        text += "\nShots  " + std::to_string(r.shots) + "  \u00b7  Hits  " + std::to_string(r.hits);
        if (r.hits > 0)
            text += "\nBest shot  " + std::to_string(int(std::lround(r.bestShot))) +
                    " m  \u00b7  " + r.bestZone;
        else
            text += "\nBest shot  -";
    }
    if (r.timeLeft > 0) text += "\nTime left  " + clockText(r.timeLeft);
    return text;
}

void HuntRun::showSummary(engine::SceneObject& panel) {
    engine::SceneObject& box = world().create("RunSummary", &panel);
    auto& rect = box.add<engine::RectTransform>();
    rect.anchoredPosition = summaryAt;
    rect.sizeDelta = summarySize;
    auto& back = box.add<engine::Image>();
    back.color = {0.04f, 0.06f, 0.05f, 0.9f};
    back.sprite = "panel";
    // Each line is given its distance down from the box's top edge: with a height of 400, top is
    // 200 and a y of 40 becomes position 160.
    float top = summarySize.y * 0.5f;
    auto line = [&](const char* name, const std::string& text, float y, float height, int size,
                    engine::Color color) {
        progressui::LabelSpec spec;
        spec.position = {0, top - y};
        spec.size = {summarySize.x - 40, height};
        spec.fontSize = size;
        spec.color = color;
        progressui::makeLabel(world(), box, name, text, spec);
    };
    line("Heading", result_.won ? "This hunt" : "Before it ended", 40, 50, 34, kGold);
    line("Stars", progressui::starsText(stars_), 100, 70, 60, kGold);
    line("Figures", summaryText(), 250, 210, 30, {1, 1, 1, 1});
    std::string best = newBest_ ? "New best!" : "Best  " + progressui::starsText(bestStars_);
    // Placed from the bottom edge, so it follows summarySize while the lines above keep their
    // distance from the top. With no new best and no stars there is nothing to show, and the line
    // is left out.
    if (newBest_ || bestStars_ > 0) line("Best", best, summarySize.y - 40, 44, 30, kGold);
}

// An empty list is accepted: currentLevel then finds no level, and the run is summed up without
// reading or storing a best.
static void checkHuntRun(const HuntRun& run) {
    if (!run.list.empty()) bestresults::checkList(run.list);
    if (run.coursePay < 0 || run.payPerSecondLeft < 0)
        throw engine::FieldError("coursePay and payPerSecondLeft may not be negative");
}

static const bool huntRunRegistered = engine::reflect<HuntRun>("HuntRun")
                                          .field("list", &HuntRun::list)
                                          .field("starRules", &HuntRun::starRules)
                                          .field("wonPanel", &HuntRun::wonPanel)
                                          .field("lostPanel", &HuntRun::lostPanel)
                                          .field("summaryAt", &HuntRun::summaryAt)
                                          .field("summarySize", &HuntRun::summarySize)
                                          .field("coursePay", &HuntRun::coursePay)
                                          .field("payPerSecondLeft", &HuntRun::payPerSecondLeft)
                                          .validate(&checkHuntRun)
                                          .done();

} // namespace game
