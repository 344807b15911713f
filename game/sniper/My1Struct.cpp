/*
 * Registers the level record's fields with reflection, so a level of the table can be filled from
 * scene data by these names.
 */
#include "game/sniper/My1Struct.h"

namespace game {

static const bool my1StructRegistered = engine::reflect<My1Struct>("My1Struct")
                                            .field("Name", &My1Struct::Name)
                                            .field("AnimalCount", &My1Struct::AnimalCount)
                                            .field("Animals", &My1Struct::Animals)
                                            .done();

} // namespace game
