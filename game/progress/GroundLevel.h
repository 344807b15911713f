#pragma once
// A hunting ground's level in its wave hunt. The waves stay the spawner's; the level chosen in
// the ground's list sets what plays beside them (its group of animals, the time of day), and
// clearing a wave wins it, which opens the list's next level.
#include "engine/core/World.h"
#include "engine/graphics/Sun.h"
#include "game/field/WaveSpawner.h"

#include <string>
#include <vector>

namespace game {

class GroundLevel : public engine::Behaviour {
public:
    std::string list;   // key prefix of the ground's level keys ("JL", "L", "AL", "MMLD", "MMLN")
    int lastLevel = 10; // the list's length: winning it opens nothing further
    engine::Ref<WaveSpawner> spawner;
    // groups[k] plays beside the waves of level k + 1; later levels play the last one.
    std::vector<engine::Ref<engine::SceneObject>> groups;
    // The hour of each level, likewise; none keeps the scene's own.
    std::vector<float> timesOfDay;
    engine::Ref<engine::Sun> sun;

    int level = 1;    // the level played, from the list's choice
    bool won = false; // this visit's win is written

    void awake() override;
    void update() override;

private:
    SpawnState last_ = SpawnState::COUNTING;
};

} // namespace game
