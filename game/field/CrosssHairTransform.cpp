/*
 * Takes the main camera once at the start, then on each update asks viewCentreHit what lies under
 * the view's centre and sets the clip and the image colour from the tag of the collider struck.
 */
#include "game/field/CrosssHairTransform.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/field/AimRay.h"

namespace game {

void CrosssHairTransform::start() {
    // Replaces whatever was set for cam through reflection; if no camera is found, update does
    // nothing.
    cam = mainCamera(world());
}

void CrosssHairTransform::update() {
    if (!cam) return;
    engine::Collider* hit = viewCentreHit(world(), *cam);
    if (!hit) return;
    auto* clips = object().get<engine::ClipAnimation>();
    // Without a ClipAnimation the colour stays unchanged too.
    if (!clips) return;
    bool flesh = hit->object().tag() == "Flesh";
    const char* clip = flesh ? "crosshair" : "crosshairout";
    // Asked for only on a change, so the clip already playing is not requested again each frame.
    if (clips->current() != clip) clips->play(clip);
    // The window draws no clip: the crosshair's colour shows the same reaction.
    if (auto* image = object().get<engine::Image>()) image->color = flesh ? onFlesh : offFlesh;
}

static const bool crosssHairTransformRegistered =
    engine::reflect<CrosssHairTransform>("CrosssHairTransform")
        .field("cam", &CrosssHairTransform::cam)
        .field("onFlesh", &CrosssHairTransform::onFlesh)
        .field("offFlesh", &CrosssHairTransform::offFlesh)
        .done();

} // namespace game
