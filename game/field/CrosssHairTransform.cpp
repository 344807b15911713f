#include "game/field/CrosssHairTransform.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/field/AimRay.h"

namespace game {

void CrosssHairTransform::start() {
    cam = mainCamera(world());
}

void CrosssHairTransform::update() {
    if (!cam) return;
    engine::Collider* hit = viewCentreHit(world(), *cam);
    if (!hit) return;
    auto* clips = object().get<engine::ClipAnimation>();
    if (!clips) return;
    const char* clip = hit->object().tag() == "Flesh" ? "crosshair" : "crosshairout";
    if (clips->current() != clip) clips->play(clip);
}

static const bool registered = engine::reflect<CrosssHairTransform>("CrosssHairTransform")
                                   .field("cam", &CrosssHairTransform::cam)
                                   .done();

} // namespace game
