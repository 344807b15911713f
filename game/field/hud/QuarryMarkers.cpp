/*
 * Rebuilds the list of living animals each frame and hands their positions to EdgeMarkers, which
 * keeps the markers between frames. No animal is remembered here, so one that has died drops out
 * of the next list.
 */
#include "game/field/hud/QuarryMarkers.h"

#include "engine/core/Reflection.h"
#include "engine/graphics/Camera.h"
#include "game/field/hud/LivingQuarry.h"

namespace game {

namespace {
constexpr engine::Vec3 kQuarryBody{0, 0.8f, 0}; // point at the body, not the hooves
} // namespace

void QuarryMarkers::lateUpdate() {
    std::vector<engine::Vec3> living;
    for (engine::SceneObject* animal : livingQuarry(world()))
        living.push_back(animal->position() + kQuarryBody);
    // An unset CameraMain is passed on as a null camera. KeepClear goes by address, so the list is
    // not copied each frame.
    edge_.show(world(), CameraMain ? CameraMain->get<engine::Camera>() : nullptr, Marker.get(),
               living, EdgeMarkers::Look{Margin, false, &KeepClear});
}

static const bool quarryMarkersRegistered = engine::reflect<QuarryMarkers>("QuarryMarkers")
                                                .field("CameraMain", &QuarryMarkers::CameraMain)
                                                .field("Marker", &QuarryMarkers::Marker)
                                                .field("Margin", &QuarryMarkers::Margin)
                                                .field("KeepClear", &QuarryMarkers::KeepClear)
                                                .done();

} // namespace game
