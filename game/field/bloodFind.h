#pragma once
// Marks the blood overlay (an image with a clip animation) the predators flash when they strike
// and the animals' health bar uses.
#include "engine/core/World.h"

namespace game {

class bloodFind : public engine::Behaviour {};

} // namespace game
