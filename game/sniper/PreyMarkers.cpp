/*
 * Gathers the positions of the living animals every frame and hands them, with the camera and the
 * look, to the shared edge marker code that does the drawing.
 */
#include "game/sniper/PreyMarkers.h"

#include "engine/core/Reflection.h"
#include "engine/graphics/Camera.h"
#include "game/sniper/DeerEnemyAI.h"
#include "game/sniper/SniperControllerScrip.h"

namespace game {

namespace {
constexpr engine::Vec3 kAboveFeet{0, 1, 0}; // aim the marker at the body, not the hooves
} // namespace

void PreyMarkers::lateUpdate() {
    // Rebuilt from scratch each time, so new animals join and dead ones drop out without any
    // bookkeeping, even while the carcass is still in the scene.
    std::vector<engine::Vec3> living;
    for (DeerEnemyAI* animal : world().findAll<DeerEnemyAI>())
        if (!animal->Died) living.push_back(animal->object().position() + kAboveFeet);
    const SniperControllerScrip* rifle = Rifle.get();
    // Without a rifle the markers use the unscoped look. KeepClear is passed by address, not
    // copied.
    EdgeMarkers::Look look{Margin, rifle && rifle->Scoping, &KeepClear};
    edge_.show(world(), CameraMain ? CameraMain->get<engine::Camera>() : nullptr, Marker.get(),
               living, look);
}

static const bool preyMarkersRegistered = engine::reflect<PreyMarkers>("PreyMarkers")
                                              .field("CameraMain", &PreyMarkers::CameraMain)
                                              .field("Rifle", &PreyMarkers::Rifle)
                                              .field("Marker", &PreyMarkers::Marker)
                                              .field("Margin", &PreyMarkers::Margin)
                                              .field("KeepClear", &PreyMarkers::KeepClear)
                                              .done();

} // namespace game
