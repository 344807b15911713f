#pragma once
// The crosshair's reaction: its clip "crosshair" plays while the view's centre rests on a
// collider tagged "Flesh", "crosshairout" on anything else; a miss leaves it as it was.
#include "engine/graphics/Camera.h"

namespace game {

class CrosssHairTransform : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;

    void start() override;
    void update() override;
};

} // namespace game
