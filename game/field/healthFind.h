#pragma once
// The damage gauge: its image's fill is set to hitPoints every frame; a predator's strike lowers
// it until the next frame.
#include "engine/ui/Image.h"

namespace game {

class healthFind : public engine::Behaviour {
public:
    engine::Ref<engine::Image> health;
    float hitPoints = 1;

    void start() override;
    void update() override;
};

} // namespace game
