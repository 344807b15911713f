#pragma once
// Removes its object 15 s after its first frame.
#include "engine/core/World.h"

namespace game {

class destrydino : public engine::Behaviour {
public:
    void start() override;
};

} // namespace game
