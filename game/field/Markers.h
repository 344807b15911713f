#pragma once
// Scene markers with no behaviour of their own.
#include "engine/core/World.h"

namespace game {

class HitLocation : public engine::Behaviour {};
class wayps : public engine::Behaviour {};
class DrawGizmos : public engine::Behaviour {};

} // namespace game
