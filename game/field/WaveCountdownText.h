#pragma once
// Tells the player what comes while the spawner counts down to a wave ("Deer herd · starts in
// 3"), so the quiet seconds before it read as a wait, not as a hunt with nothing in it; blank
// while a wave is out.
#include "engine/ui/Text.h"
#include "game/field/WaveSpawner.h"

namespace game {

class WaveCountdownText : public engine::Behaviour {
public:
    engine::Ref<WaveSpawner> spawner;

    void update() override;
};

} // namespace game
