/*
 * Registers the marker without fields: its type alone is what searches look for.
 */
#include "game/field/bloodFind.h"

#include "engine/core/Reflection.h"

namespace game {

static const bool bloodFindRegistered = engine::reflect<bloodFind>("bloodFind").done();

} // namespace game
