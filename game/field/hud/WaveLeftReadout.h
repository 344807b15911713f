#pragma once
// The line at the top of a wave hunt: the wave's name and how many of its animals are still to
// be shot ("Deer · 2 left"): those alive now and those not yet spawned.
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

class WaveSpawner;

class WaveLeftReadout : public engine::Behaviour {
public:
    engine::Ref<WaveSpawner> spawner;
    engine::Ref<engine::Text> label;

    // "Deer · 2 left"; the name alone when the wave has none.
    static std::string line(const std::string& waveName, int left);

    void lateUpdate() override;
};

} // namespace game
