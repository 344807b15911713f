/*
 * Cycles through COUNTING, SPAWNING and WAITING. update() runs the countdown and starts SpawnWave;
 * that routine moves the state to SPAWNING and then to WAITING, and WaveCompleted returns it to
 * COUNTING once a search finds no enemy. Progress lives in the preference store, not in the
 * object: kNextWave picks the table entry and kCURRENTWAVE feeds the level label.
 */
#include "game/field/WaveSpawner.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "sdk/firebase/FirebaseAnalytics.h"

namespace game {

using namespace prefkeys;

namespace {
constexpr double kSearchEvery = 1;
}

// The store counts from 0 and this from 1, so a stored 2 gives 3. Unlike waveToPlay, it does not
// wrap the value to the table.
int WaveSpawner::NextWave() const {
    return world().prefs().getInt(kNextWave) + 1;
}

void WaveSpawner::start() {
    engine::PreferenceStore& prefs = world().prefs();
    if (!prefs.hasKey(kCURRENTWAVE)) prefs.setInt(kCURRENTWAVE, 0);
    if (spawnPoints.empty()) engine::log::game::error("No spawn points referenced.");
    for (std::size_t i = 0; i < waves.size(); ++i)
        if (waves[i].rate <= 0)
            engine::log::game::error("Wave " + std::to_string(i) + " (" + waves[i].name +
                                     ") has a rate of " + std::to_string(waves[i].rate) +
                                     ": its enemies come all at once");
    waveCountdown = timeBetweenWaves;
    sdk::FirebaseAnalytics::LogEvent(world(),
                                     "Wave_Started_" + std::to_string(prefs.getInt(kNextWave)));
}

void WaveSpawner::update() {
    if (state == SpawnState::WAITING) {
        if (EnemyIsAlive()) return;
        // Control then falls through to the countdown, so the new pause already loses this frame's
        // deltaTime.
        WaveCompleted();
    }
    if (waveCountdown > 0) {
        waveCountdown -= world().deltaTime();
    } else if (state != SpawnState::SPAWNING) {
        // The routine sets SPAWNING itself, which keeps this branch from starting a second wave on
        // top of the first. An empty table starts none.
        if (const Wave* wave = waveToPlay()) startRoutine(SpawnWave(*wave));
    }
    if (levelno)
        levelno->setText("Level: " + std::to_string(world().prefs().getInt(kCURRENTWAVE) + 1));
}

const Wave* WaveSpawner::waveToPlay() const {
    if (waves.empty()) return nullptr;
    int n = world().prefs().getInt(kNextWave);
    int count = int(waves.size());
    // The second modulo handles negative counters: with 5 waves, 7 gives entry 2, and -1 gives -1
    // + 5 = 4.
    return &waves[std::size_t(((n % count) + count) % count)];
}

// Answers true between searches without looking, so a wave can end about a second after its last
// enemy has gone. The timer runs only in WAITING, the one state that calls this.
bool WaveSpawner::EnemyIsAlive() {
    searchCountdown -= world().deltaTime();
    if (searchCountdown > 0) return true;
    searchCountdown = float(kSearchEvery);
    return world().findWithTag("Enemy") != nullptr;
}

void WaveSpawner::WaveCompleted() {
    state = SpawnState::COUNTING;
    waveCountdown = timeBetweenWaves;
    engine::PreferenceStore& prefs = world().prefs();
    int n = prefs.getInt(kNextWave);
    // With 5 waves, a counter of 3 moves on to 4, while 4 or anything above it goes back to 0.
    if (n + 1 > int(waves.size()) - 1) {
        prefs.setInt(kNextWave, 0);
        engine::log::game::info("ALL WAVES COMPLETE! Looping...");
    } else {
        engine::log::game::info("wave complete");
        // The routine is looked up by its registered name on the first behaviour that has it, so
        // the director's type is not needed here; the spelling must match the registration.
        if (engine::SceneObject* manager = world().findByName("GameManager")) {
            for (auto& c : manager->components())
                if (auto* b = dynamic_cast<engine::Behaviour*>(c.get());
                    b && b->classInfo() && b->classInfo()->routine("WaitFroWhile")) {
                    b->startRoutine("WaitFroWhile");
                    break;
                }
        }
        prefs.setInt(kNextWave, n + 1);
        prefs.setInt(kCURRENTWAVE, prefs.getInt(kCURRENTWAVE, 1) + 1);
    }
    // Reads the counter after it has moved: finishing entry 2 logs 3, and finishing the last entry
    // logs 0.
    sdk::FirebaseAnalytics::LogEvent(world(),
                                     "Wave_Completed_" + std::to_string(prefs.getInt(kNextWave)));
}

// The wave is taken by value because the coroutine keeps its parameters across the waits; a
// reference could outlive the table entry.
engine::Routine WaveSpawner::SpawnWave(Wave _wave) {
    engine::log::game::info("Spawning Wave: " + _wave.name);
    state = SpawnState::SPAWNING;
    spawned_ = 0;
    for (int i = 0; i < _wave.count; ++i) {
        SpawnEnemy(_wave.enemy.get());
        // The wait also follows the last enemy: 4 enemies at a rate of 2 appear at 0, 0.5, 1 and
        // 1.5 s, and WAITING begins at 2 s.
        if (_wave.rate > 0) co_await engine::wait(1.0 / _wave.rate);
    }
    state = SpawnState::WAITING;
}

void WaveSpawner::SpawnEnemy(engine::SceneObject* _enemy) {
    if (!_enemy) {
        engine::log::game::error("WaveSpawner: the wave has no enemy template");
        return;
    }
    engine::log::game::info("Spawning Enemy: " + _enemy->name());
    // Empty slots are dropped before the draw, so the random index lands on a point that exists.
    std::vector<engine::SceneObject*> points;
    for (auto& p : spawnPoints)
        if (p) points.push_back(p.get());
    if (points.empty()) return; // reported at the start: nowhere to put it
    engine::SceneObject& at = *points[std::size_t(world().random().range(0, int(points.size())))];
    world().instantiate(*_enemy, at.position(), at.rotation());
    ++spawned_;
}

static const bool waveSpawnerRegistered =
    engine::reflect<WaveSpawner>("WaveSpawner")
        .field("waves", &WaveSpawner::waves)
        .field("levelno", &WaveSpawner::levelno)
        .field("spawnPoints", &WaveSpawner::spawnPoints)
        .field("timeBetweenWaves", &WaveSpawner::timeBetweenWaves)
        .field("waveCountdown", &WaveSpawner::waveCountdown)
        .field("searchCountdown", &WaveSpawner::searchCountdown)
        .field("state", &WaveSpawner::state)
        .op("WaveCompleted", &WaveSpawner::WaveCompleted)
        .done();

} // namespace game
