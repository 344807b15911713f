#pragma once
// Models that spin on the spot in the menus and the shop.
//   GunRatate, rotateCar: turn about their own vertical axis by a fixed number of degrees a frame.
//   rotate: the menu's turntable; spins on its own and follows horizontal drags instead, growing
//   the model and fading a panel while the player drags.
#include "engine/core/World.h"
#include "engine/ui/PanelGroup.h"

namespace game {

// Turns the object about its own vertical axis.
void spinAboutUp(engine::SceneObject& object, float degrees);

class GunRatate : public engine::Behaviour {
public:
    float speed = 0.5f;
    void update() override { spinAboutUp(object(), speed); }
};

class rotateCar : public engine::Behaviour {
public:
    float sensitivity = 0;
    void update() override { spinAboutUp(object(), sensitivity); }
};

class rotate : public engine::Behaviour {
public:
    static constexpr float kDragScale = 1.5f;

    float sensitivity = 0;
    engine::Ref<engine::PanelGroup> canvas;

    void onEnable() override;
    void update() override;
};

} // namespace game
