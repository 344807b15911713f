#pragma once
// The colours of a scene's terrain: grass on the level, dry grass in broad patches, dirt where it
// steepens and rock on steep slopes. A desert gives sand and sandstone here; a scene without a
// palette keeps the green defaults.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GroundPalette : public Component {
public:
    Color grass{0.33f, 0.47f, 0.2f, 1};
    Color dryGrass{0.58f, 0.55f, 0.3f, 1};
    Color dirt{0.45f, 0.35f, 0.23f, 1};
    Color rock{0.47f, 0.46f, 0.44f, 1};

    // The first enabled palette on an active object, else the defaults.
    static const GroundPalette& of(World& world);
};

} // namespace engine
