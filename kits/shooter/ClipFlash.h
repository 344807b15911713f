#pragma once
// Shows a HUD element's clip in the window, which draws no clip itself: while a clip of the
// element's ClipAnimation plays, its image and text are drawn at full strength and swollen by
// `peakScale`, then fade back to their resting look over the second part of the clip. At rest
// the authored alpha is multiplied by `restAlpha` (0 hides a blood flash or a hit label).
//   {"class": "ClipFlash", "fields": {"restAlpha": 0, "peakScale": 1.3, "hold": 0.4}}
#include "engine/core/World.h"

namespace kits {

class ClipFlash : public engine::Behaviour {
public:
    float restAlpha = 0;
    float peakScale = 1;
    float hold = 0.4f; // share of the clip shown at full strength before the fade

    // 1 while a clip is held, falling to 0 at its end; 0 when no clip plays.
    float strength() const;

    void start() override;
    void update() override;

private:
    engine::Color imageColor_, textColor_;
    engine::Vec2 size_{0};
    int fontSize_ = 0;
};

} // namespace kits
