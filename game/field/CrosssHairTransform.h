#pragma once
// The crosshair's reaction: its clip "crosshair" plays while the view's centre rests on a
// collider tagged "Flesh", "crosshairout" on anything else; a miss leaves it as it was. Its
// image turns red and back with them.
#include "engine/graphics/Camera.h"

namespace game {

class CrosssHairTransform : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    engine::Color onFlesh{1, 0.2f, 0.15f, 1}; // the crosshair's image while on an animal
    engine::Color offFlesh{1, 1, 1, 0.95f};

    void start() override;
    void update() override;
};

} // namespace game
