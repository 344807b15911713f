#pragma once
// Prints a loading bar's fill as a whole percentage ("0%" to "100%") in the text on its object.
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

class LoadinPercentage : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;

    void update() override;
};

} // namespace game
