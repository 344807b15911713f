#pragma once
// The game's own menu and shop scenes, loaded from data/ into a test world whose scene list
// (tests/game/frontend/data, with the game's own models) has small stand-ins for the scenes
// they lead to: "MainMenu", "Inventory", "Tropical" and the sniper scene exist, "Jungle" and
// "JungleCar" have no file.
// The wall clock of the daily reward is a number the test moves.
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

#include <cstdint>
#include <string>
#include <vector>

namespace frontend_test {

using namespace engine;
using testing_support::TestWorld;

// Lines written to the engine's log while it lives.
class LogLines {
public:
    LogLines();
    ~LogLines();
    bool contains(std::string_view text) const;

private:
    int sink_;
    std::vector<std::string> lines_;
};

struct FrontendWorld {
    FrontendWorld();

    // Loads data/scenes/NAME.json; the daily reward, if any, reads `clock`.
    void load(const std::string& scene);
    SceneObject& at(std::string_view path);
    template <class T>
    T& the() {
        T* found = t->findFirst<T>(true);
        if (!found) throw std::runtime_error("no component of the asked class");
        return *found;
    }
    // Clicks the button on the object at `path`, as a press on it would.
    void press(std::string_view path);
    bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
    bool event(const std::string& name);
    const std::string& scene() { return t->activeScene().name; }
    std::vector<std::string> linksOpened;

    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    LogLines log;
    std::uint64_t clock = 638'000'000'000'000'000ULL; // ticks, late 2022
};

} // namespace frontend_test
