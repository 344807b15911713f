/*
 * Builds the world in which the menu and shop tests run and gives them short ways to act on it and
 * to see what it did. The constructor puts in-memory preferences, the test scene list and a link
 * recorder in place before load() brings in a scene. Lookups throw on a missing object or button,
 * so a wrong path ends the test at once.
 */
#include "tests/game/frontend/FrontendWorld.h"

#include "engine/core/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Button.h"
#include "game/frontend/DailyReward.h"

#include <algorithm>

namespace frontend_test {

LogLines::LogLines()
    : sink_(log::addSink([this](LogLevel, std::string_view text) { lines_.emplace_back(text); })) {
    log::setEnabled(true); // an ads manager of an earlier test may have silenced the log
}

// The sink holds a pointer to this object, so it must go before the lines do.
LogLines::~LogLines() {
    log::removeSink(sink_);
}

// Matches a whole line, not a part of one.
bool LogLines::contains(std::string_view text) const {
    return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

FrontendWorld::FrontendWorld() {
    t->setPrefs(prefs);
    t->system<Scenes>().setDataRoot(TestWorld::sourceDir() / "tests/game/frontend/data");
    t->app().linkOpener = [this](const std::string& url) { linksOpened.push_back(url); };
}

void FrontendWorld::load(const std::string& scene) {
    t.loadScene("data/scenes/" + scene + ".json");
    // The clock is read anew at each call, so a test can move it after loading.
    if (auto* reward = t->findFirst<game::DailyReward>(true))
        reward->now = [this] { return clock; };
}

SceneObject& FrontendWorld::at(std::string_view path) {
    SceneObject* found = t->findByPath(path);
    if (!found) throw std::runtime_error("no object " + std::string(path));
    return *found;
}

void FrontendWorld::press(std::string_view path) {
    Button* button = at(path).get<Button>();
    if (!button) throw std::runtime_error("no button at " + std::string(path));
    button->click();
}

bool FrontendWorld::event(const std::string& name) {
    return t->system<Trace>().contains(
        {{"kind", "event"}, {"service", "firebase"}, {"name", name}});
}

} // namespace frontend_test
