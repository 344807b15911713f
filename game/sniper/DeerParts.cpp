/*
 * Registers the zones by name, so code can turn a zone into text.
 */
#include "game/sniper/DeerParts.h"

#include "engine/core/FieldType.h"

namespace game {

static const bool deerPartsRegistered =
    engine::reflectEnum<DeerParts>("DeerParts", {{"Head", 0}, {"Body", 1}, {"Legs", 2}});

} // namespace game
