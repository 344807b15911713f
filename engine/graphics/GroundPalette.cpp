/*
 * Registers the four terrain colours with reflection by field name, and picks the one palette a
 * world uses.
 */
#include "engine/graphics/GroundPalette.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const bool groundPaletteRegistered = reflect<GroundPalette>("GroundPalette")
                                         .field("grass", &GroundPalette::grass)
                                         .field("dryGrass", &GroundPalette::dryGrass)
                                         .field("dirt", &GroundPalette::dirt)
                                         .field("rock", &GroundPalette::rock)
                                         .done();
} // namespace

const GroundPalette& GroundPalette::of(World& world) {
    // Built on the first call and shared by every world, so this reference outlives them all,
    // while one to a found palette lasts only as long as that component.
    static const GroundPalette kDefaults;
    for (const GroundPalette* p : world.findAll<GroundPalette>())
        if (p->enabled()) return *p;
    return kDefaults;
}

} // namespace engine
