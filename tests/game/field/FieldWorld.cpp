/*
 * Builds a small scene a field director can run in and reads back the events it traced. The
 * constructor loads an empty object list under the requested scene name, then creates the ground,
 * the player and the manager, keeping pointers to the parts that tests touch. The event helpers
 * filter the world's trace, and counting works on the filtered names.
 */
#include "tests/game/field/FieldWorld.h"

#include "engine/physics/GroundCollider.h"
#include "engine/scene/Scenes.h"
#include "engine/trace/Trace.h"

namespace field_test {

FieldWorld::FieldWorld(std::string sceneName) {
    // The store is attached before any component exists, so nothing created below can read
    // preferences from another one.
    t->setPrefs(prefs);
    t.loadSceneJson(R"({"objects": []})", std::move(sceneName));
    t->create("Ground").add<GroundCollider>(); // the player stands on it
    SceneObject& playerObject = t->create("Player");
    playerObject.setTag("Player");
    player = &playerObject.add<kits::FpsPlayer>();
    manager = &t->create("GameManager");
    manager->add<game::ScoreManager>();
    director = &manager->add<game::GameMaster>();
    director->PlayerHealth = player;
    // Each pair joins a pointer to a panel member with its object's name, so one loop creates and
    // wires all five.
    for (auto [field, name] : {std::pair{&game::GameMaster::GamePlayPanel, "GamePlayPanel"},
                               {&game::GameMaster::PausePanel, "PausePanel"},
                               {&game::GameMaster::GameOverPanel, "GameOverPanel"},
                               {&game::GameMaster::LevelCompletPanel, "LevelCompletPanel"},
                               {&game::GameMaster::LoadingSplash, "LoadingSplash"}})
        director->*field = &t->create(name);
}

SceneObject& FieldWorld::enemyTemplate(const std::string& name) {
    SceneObject& o = t->createInert(name, nullptr, World::kTemplateScene);
    o.setTag("Enemy");
    return o;
}

int FieldWorld::events(const std::string& name) const {
    int n = 0;
    for (const std::string& e : eventNames())
        n += e == name;
    return n;
}

std::vector<std::string> FieldWorld::eventNames() const {
    std::vector<std::string> names;
    // The cast only serves to reach system<Trace>() from a const method; the records are read, not
    // changed. A record without a kind falls back to "" and is skipped.
    for (const Json& r : const_cast<testing_support::TestWorld&>(t)->system<Trace>().records())
        if (r.value("kind", "") == "event") names.push_back(r.value("name", ""));
    return names;
}

} // namespace field_test
