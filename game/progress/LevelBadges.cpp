/*
 * Puts a badge with the stored best result on each button of a level list, once, when the scene
 * object starts. The numbers come from the preferences through bestresults, badgeText() turns them
 * into a line, and progressui makes the label as a child of the button. A result saved later does
 * not change badges already made.
 */
#include "game/progress/LevelBadges.h"

#include "engine/core/Reflection.h"
#include "game/progress/BestResults.h"
#include "game/progress/ProgressUi.h"

namespace game {

std::string LevelBadges::badgeText(int stars, int coins) {
    // Either figure alone is enough for a badge: 0 stars with 50 coins gives three hollow stars
    // and "50".
    if (stars <= 0 && coins <= 0) return "";
    std::string text = progressui::starsText(stars);
    if (coins > 0) text += "  " + std::to_string(coins);
    return text;
}

void LevelBadges::start() {
    if (!levels) return;
    int level = firstLevel;
    for (engine::SceneObject* button : levels->children()) {
        // The number advances before the empty check below, so a level without a result still uses
        // up its own. With firstLevel 0 the third child reads level 2, whatever the first two
        // hold.
        bestresults::Best best = bestresults::read(world().prefs(), list, level++);
        std::string text = badgeText(best.stars, best.coins);
        if (text.empty()) continue;
        progressui::LabelSpec spec;
        spec.position = at;
        spec.size = size;
        spec.fontSize = fontSize;
        spec.color = color;
        progressui::makeLabel(world(), *button, "Best", text, spec);
    }
}

static void checkBadges(const LevelBadges& badges) {
    bestresults::checkList(badges.list);
}

static const bool levelBadgesRegistered = engine::reflect<LevelBadges>("LevelBadges")
                                              .field("list", &LevelBadges::list)
                                              .field("levels", &LevelBadges::levels)
                                              .field("firstLevel", &LevelBadges::firstLevel)
                                              .field("at", &LevelBadges::at)
                                              .field("size", &LevelBadges::size)
                                              .field("fontSize", &LevelBadges::fontSize)
                                              .field("color", &LevelBadges::color)
                                              .validate(&checkBadges)
                                              .done();

} // namespace game
