#pragma once
// Runs the waves of a field hunt. The wave to play is "nextWave" in the store, shared by every
// field-hunt scene: after a countdown the wave's enemies appear one after another at random
// spawn points; once a search (at most once a second) finds no "Enemy" left, the counter
// advances and the director on "GameManager" shows its level-complete panel. The last wave of
// the table starts the table over, without a panel.
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/field/Wave.h"

#include <vector>

namespace game {

class WaveSpawner : public engine::Behaviour {
public:
    std::vector<Wave> waves;
    engine::Ref<engine::Text> levelno;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    float timeBetweenWaves = 5;
    float waveCountdown = 0;
    float searchCountdown = 1;
    SpawnState state = SpawnState::COUNTING;

    int NextWave() const;
    float WaveCountdown() const { return waveCountdown; }
    SpawnState State() const { return state; }
    // The enemies the wave under way has put in the scene so far.
    int Spawned() const { return spawned_; }

    engine::Routine SpawnWave(Wave _wave);
    void SpawnEnemy(engine::SceneObject* _enemy);
    bool EnemyIsAlive();
    void WaveCompleted();

    // The table's entry for "nextWave"; a counter left beyond this table by a longer one of
    // another scene wraps round it.
    const Wave* waveToPlay() const;

    void start() override;
    void update() override;

private:
    int spawned_ = 0;
};

} // namespace game
