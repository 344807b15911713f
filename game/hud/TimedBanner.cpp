/*
 * Puts a text on a label and turns the label's object off once a real-time deadline, kept in
 * hideAt_, has passed.
 */
#include "game/hud/TimedBanner.h"

#include "engine/core/Reflection.h"

namespace game {

void TimedBanner::Show(std::string text) {
    if (!label) return;
    label->setText(std::move(text));
    label->object().setActive(true);
    hideAt_ = world().clock().real + seconds;
}

void TimedBanner::update() {
    // The epsilon lets a frame that lands a rounding error short of the deadline count as having
    // reached it.
    if (hideAt_ < 0 || world().clock().real + engine::kClockEpsilon < hideAt_) return;
    hideAt_ = -1;
    if (label) label->object().setActive(false);
}

static const bool timedBannerRegistered = engine::reflect<TimedBanner>("TimedBanner")
                                              .field("label", &TimedBanner::label)
                                              .field("seconds", &TimedBanner::seconds)
                                              .op("Show", &TimedBanner::Show)
                                              .done();

} // namespace game
