/*
 * Registers the spawn states and the fields of a wave by name, so that reflection can reach the
 * entries of a spawner's table. It has no behaviour of its own.
 */
#include "game/field/Wave.h"

namespace game {

static const bool waveRegistered =
    engine::reflectEnum<SpawnState>("SpawnState", {{"SPAWNING", int(SpawnState::SPAWNING)},
                                                   {"WAITING", int(SpawnState::WAITING)},
                                                   {"COUNTING", int(SpawnState::COUNTING)}}) &&
    engine::reflect<Wave>("Wave")
        .field("name", &Wave::name)
        .field("enemy", &Wave::enemy)
        .field("count", &Wave::count)
        .field("rate", &Wave::rate)
        .done();

} // namespace game
