#include "game/sniper/DeerParts.h"

#include "engine/core/FieldType.h"

namespace game {

static const bool registered =
    engine::reflectEnum<DeerParts>("DeerParts", {{"Head", 0}, {"Body", 1}, {"Legs", 2}});

} // namespace game
