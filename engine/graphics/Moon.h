#pragma once
// A moon for a night scene: while the sun is below the horizon it stands in the sky as a pale
// disc and lights the scene in its place, dim and cool, with soft shadows. By day it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Moon : public Component {
public:
    float heading = 140;                // degrees about +Y from +Z
    float elevation = 35;               // degrees above the horizon
    Color light{0.42f, 0.5f, 0.68f, 1}; // direct moonlight as it reaches the ground
    float ambient = 0.45f;              // share of daylight's sky light it leaves at night

    Vec3 direction() const; // unit, towards the moon

    // The first enabled moon on an active object, or null.
    static const Moon* of(World& world);
};

} // namespace engine
