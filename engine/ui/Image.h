#pragma once
// A coloured rectangle or a named sprite, partly filled (health bars, loading bars, timers).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    std::string sprite;   // empty: a plain coloured rectangle
    float fillAmount = 1; // 0..1 of the rectangle (or of the circle) drawn
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = false; // when set, presses on this image stop here (modal backdrops)

    // What the renderer draws: the colour tinted by a Button on the same object, the sprite
    // swapped by it while pressed, and the fill clamped to 0..1.
    Color shownColor() const;
    const std::string& shownSprite() const;
    float shownFill() const;
};

} // namespace engine
