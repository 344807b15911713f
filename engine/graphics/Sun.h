#pragma once
// The sun of a scene and its time of day. The sun rises at 6, stands highest at noon towards
// `noonHeading` and sets at 18; its light reddens and fades near the horizon, and the sky, the
// fog and the shadows follow it. A scene without a Sun gets a late-morning sun.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sun : public Component {
public:
    float timeOfDay = 10;       // hours, 0..24
    float noonHeading = 200;    // degrees about +Y from +Z, where the sun stands at noon
    float noonElevation = 62;   // degrees above the horizon at noon
    bool shadows = true;        // the sun casts shadows (animals, trees, rocks)
    float shadowDistance = 140; // metres of the view, at a 60 degree field of view, in shadow

    // Unit vector towards the sun (below the horizon at night).
    Vec3 direction() const;
    // Elevation above the horizon in degrees (negative at night).
    float elevation() const;
    // Colour and strength of direct sunlight: white-gold high up, red-orange low, none at night.
    Color light() const;
    // How much of daylight's sky brightness there is: 1 by day, falling through dusk to ~0.1.
    float daylight() const;

    // The first enabled sun on an active object, or null.
    static const Sun* of(World& world);
};

} // namespace engine
