#pragma once
// A sniper level built in code: a director with waypoints and a table of levels whose animals
// are plain prey without navigation, a completion and a loading panel, a preferences store, and
// the log and the trace to read back.
#include "engine/prefs/PreferenceStore.h"
#include "engine/trace/Trace.h"
#include "game/sniper/DeerGameManager.h"
#include "tests/game/sniper/SniperRig.h"

#include <string>
#include <vector>

namespace sniper_test {

// Lines written to the engine's log while it lives.
class LogLines {
public:
    LogLines();
    ~LogLines();
    bool contains(const std::string& text) const;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    int sink_;
    std::vector<std::string> lines_;
};

struct LevelWorld {
    // `animalCounts` gives one level per entry; `waypoints` are placed 100 units apart.
    explicit LevelWorld(std::vector<int> animalCounts = {2, 3, 4}, int waypoints = 3);

    // Runs the director's start.
    void begin() { t.step(); }
    std::vector<game::DeerEnemyAI*> animals() { return t->findAll<game::DeerEnemyAI>(); }
    bool firebaseEvent(const std::string& name) const;

    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    Trace& trace;
    SceneObject& prey;
    SceneObject& completePanel;
    SceneObject& loadingPanel;
    game::DeerGameManager& director;
};

} // namespace sniper_test
