// Empty markers of the field-hunt scenes: nothing reads them at run time; DrawGizmos is an
// editing aid only.
#include "game/field/Markers.h"

#include "engine/core/Reflection.h"

namespace game {

static const bool markersRegistered = engine::reflect<HitLocation>("HitLocation").done() &&
                                      engine::reflect<wayps>("wayps").done() &&
                                      engine::reflect<DrawGizmos>("DrawGizmos").done();

} // namespace game
