#include "game/field/bloodFind.h"

#include "engine/core/Reflection.h"

namespace game {

static const bool registered = engine::reflect<bloodFind>("bloodFind").done();

} // namespace game
