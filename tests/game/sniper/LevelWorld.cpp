/*
 * Builds a small playable level in code and offers ways to read back what it did. The LevelWorld
 * constructor creates the template, the panels and the director, then hands the director its
 * panels, waypoints and level table, and all of this has to be in place before begin() steps the
 * world. LogLines gathers log text from its construction to its destruction, while firebaseEvent
 * searches the trace.
 */
#include "tests/game/sniper/LevelWorld.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sniper_test {

LogLines::LogLines()
    : sink_(log::addSink([this](LogLevel, std::string_view text) { lines_.emplace_back(text); })) {
    log::setEnabled(true); // an ads manager of an earlier test may have silenced the log
}

LogLines::~LogLines() {
    // The sink writes to this object's lines_, so it has to go before they do.
    log::removeSink(sink_);
}

bool LogLines::contains(const std::string& text) const {
    return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

LevelWorld::LevelWorld(std::vector<int> animalCounts, int waypoints)
    : trace(t->system<Trace>()), prey(makeTemplate(t.world(), "Prey")),
      completePanel(t->create("CompletePanel")), loadingPanel(t->create("LoadingPanel")),
      director(t->create("GameManager").add<game::DeerGameManager>()) {
    t->setPrefs(prefs);
    prey.add<game::DeerEnemyAI>().AnimalName = "Prey";
    completePanel.setActive(false);
    loadingPanel.setActive(false);
    director.CompletePanel = &completePanel;
    director.LoadingPanel = &loadingPanel;
    // The default three points stand at x = 100, 200 and 300, turned by 0, 30 and 60.
    for (int i = 0; i < waypoints; ++i) {
        SceneObject& point = t->create("Waypoint" + std::to_string(i), &director.object());
        point.setPosition({100.0f * float(i + 1), 0, 50});
        point.setEuler({0, 30.0f * float(i), 0});
    }
    for (int count : animalCounts)
        director.AnimalsInfo.push_back({"Level", count, {&prey}});
}

bool LevelWorld::firebaseEvent(const std::string& name) const {
    return trace.contains({{"kind", "event"}, {"service", "firebase"}, {"name", name}});
}

} // namespace sniper_test
