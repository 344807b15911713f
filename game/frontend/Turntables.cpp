/*
 * Turns menu models about their own vertical axis, one step per update. The two simple spinners
 * pass a fixed angle to the shared helper; the turntable chooses its angle from the mouse and
 * eases a panel's alpha and the model's scale toward their dragging or idle values.
 */
#include "game/frontend/Turntables.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace game {

void spinAboutUp(engine::SceneObject& object, float degrees) {
    // Multiplying on the right turns the object in its own space, so a tilted model spins about
    // its tilted axis.
    object.setLocalRotation(object.localRotation() *
                            glm::angleAxis(glm::radians(degrees), engine::kUp));
}

void rotate::onEnable() {
    object().setEuler({0, -85, 0});
    object().setPosition(engine::Vec3(0));
}

void rotate::update() {
    float a = world().system<engine::Input>().axis("Mouse X");
    bool dragging = a != 0;
    float dt = world().deltaTime();
    spinAboutUp(object(), dragging ? a * -2 : sensitivity);
    if (engine::PanelGroup* panel = canvas.get()) {
        if (dragging && panel->alpha > 0) panel->alpha = std::max(0.0f, panel->alpha - 2 * dt);
        if (!dragging && panel->alpha < 1) panel->alpha = std::min(1.0f, panel->alpha + 3 * dt);
    }
    // The scale stays a multiple of (1, 1, 1), for which a spherical step is a step of its length.
    float wanted = dragging ? kDragScale : 1.0f;
    // The clamp stops a long frame from overshooting: idle with dt 0.5 gives 1.5, cut to 1, which
    // lands exactly on the wanted scale.
    float factor = std::clamp((dragging ? 2 : 3) * dt, 0.0f, 1.0f);
    engine::Vec3 scale = object().localScale();
    object().setLocalScale(scale + (engine::Vec3(wanted) - scale) * factor);
}

static const bool registeredGun =
    engine::reflect<GunRatate>("GunRatate").field("speed", &GunRatate::speed).done();
static const bool registeredCar =
    engine::reflect<rotateCar>("rotateCar").field("sensitivity", &rotateCar::sensitivity).done();
static const bool turntablesRegistered = engine::reflect<rotate>("rotate")
                                             .field("sensitivity", &rotate::sensitivity)
                                             .field("canvas", &rotate::canvas)
                                             .done();

} // namespace game
