/*
 * Fills a bar by elapsed real time: enabling restarts the clock and empties the bar, and each
 * update recomputes the fraction, so a stopped game clock does not hold it.
 */
#include "game/frontend/LoadingBar.h"

#include <algorithm>

namespace game {

void LoadingBar::onEnable() {
    shownAt_ = world().clock().real;
    if (image) image->fillAmount = 0;
}

void LoadingBar::update() {
    if (!image) return;
    double elapsed = world().clock().real - shownAt_;
    // With seconds at 4, one second gives 0.25 and six are capped at 1; zero or less skips the
    // division and shows full.
    image->fillAmount = seconds > 0 ? float(std::min(elapsed / seconds, 1.0)) : 1.0f;
}

static const bool loadingBarRegistered = engine::reflect<LoadingBar>("LoadingBar")
                                             .field("image", &LoadingBar::image)
                                             .field("seconds", &LoadingBar::seconds)
                                             .done();

} // namespace game
