#pragma once
// A large line in mid-screen that shows a text for `seconds` of real time and then hides, so
// news of one shot (the zone it struck) does not linger through the next ones. Each Show starts
// the time again. Real time, as the bullet camera slows game time while the banner is up.
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class TimedBanner : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label; // hidden at rest
    float seconds = 2;

    void Show(std::string text);
    void update() override;

private:
    double hideAt_ = -1; // real time; below 0 when nothing is up
};

} // namespace game
