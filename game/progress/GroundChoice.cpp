#include "game/progress/GroundChoice.h"

#include "engine/core/Reflection.h"

namespace game {

// A choice made on an earlier visit must not lead the play button's way into that ground.
void GroundChoice::start() {
    chosen.clear();
}

void GroundChoice::Choose(std::string ground) {
    chosen = std::move(ground);
}

static const bool groundChoiceRegistered =
    engine::reflect<GroundChoice>("GroundChoice").op("Choose", &GroundChoice::Choose).done();

} // namespace game
