// The two wave-hunt scenes as shipped: they load, hold what the hunt reaches by name, and the
// repository's scenarios play them headless to a cleared wave and to a dinosaur's win.
#include "app/runner/Runner.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Scenes.h"
#include "engine/trace/JsonMatch.h"
#include "game/field/DeerAi.h"
#include "game/field/OnDeath.h"
#include "game/field/PowerUpScript.h"
#include "game/field/StagAi.h"
#include "game/field/WaveSpawner.h"
#include "kits/shooter/CharacterDamage.h"
#include "kits/shooter/WeaponInventory.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace field_test {
namespace {

TEST(Scenes, JungleAndTropicalHoldWhatTheHuntFindsByName) {
    for (const char* name : {"Jungle", "Tropical"}) {
        // Each scene gets its own world and empty store, so neither the other scene's objects nor
        // saved choices can satisfy a lookup.
        testing_support::TestWorld t;
        std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
        t->setPrefs(prefs);
        t->system<Scenes>().load(name);
        t.step();
        SCOPED_TRACE(name);
        for (const char* object : {"GameManager", "GameMaster", "Player", "Waypoint1", "Waypoint20",
                                   "1", "10", "Fire", "Reload", "Jump", "Grenade", "Pause"})
            EXPECT_NE(t->findByName(object), nullptr) << object;
        EXPECT_NE(t->findByName("GameManager")->get<game::GameMaster>(), nullptr);
        EXPECT_NE(t->findByName("GameMaster")->get<game::ScoreManager>(), nullptr);
        EXPECT_NE(t->findWithTag("MainCamera"), nullptr);
        EXPECT_FALSE(t->findAllWithTag("Points").empty());
        auto* spawner = t->findFirst<game::WaveSpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_GE(spawner->waves.size(), 6u);
        // Sets are used because several waves may share an animal and several pickups a kind; what
        // counts is which ones occur.
        std::set<std::string> kinds;
        for (const auto& wave : spawner->waves)
            kinds.insert(wave.enemy->name());
        for (const char* kind : {"FieldDeer", "FieldStag", "FieldRaptor"})
            EXPECT_TRUE(kinds.count(kind)) << kind;
        std::set<game::PowerUpScript::State> powerUps;
        for (auto* p : t->findAll<game::PowerUpScript>())
            powerUps.insert(p->state);
        // The size counts distinct states, so three pickups of the same kind would not pass.
        EXPECT_EQ(powerUps.size(), 3u);
        // The empty store reads as shop weapon 0, and shop weapons begin at inventory index 2.
        EXPECT_EQ(t->findFirst<kits::WeaponInventory>()->currentWeapon, 2); // shop weapon 0
        EXPECT_EQ(t->findFirst<game::GameMaster>()->PanelName, "GamePlayPanel");
        EXPECT_TRUE(t->findByName("Fire")->activeInHierarchy());
    }
}

TEST(Scenes, TheFirstWaveWalksTheNavigationMeshOfJungle) {
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    t->setPrefs(prefs);
    t->system<Scenes>().load("Jungle");
    // Spawning takes time, so this waits up to 8 s for both deer before one is picked.
    ASSERT_TRUE(t.runUntil([&] { return t->findAll<game::DeerAi>().size() == 2; }, 8));
    ASSERT_NE(t->system<Navigation>().mesh(), nullptr);
    game::DeerAi* deer = t->findAll<game::DeerAi>().front();
    // The deer gets a second to set off before its start point is noted. Over the next 3 s it must
    // end more than 3 m from there in a straight line, so turning on the spot does not pass.
    t.runFor(1);
    Vec3 from = deer->object().position();
    t.runFor(3);
    EXPECT_TRUE(deer->agent->hasPath());
    EXPECT_GT(glm::distance(from, deer->object().position()), 3.0f);
}

TEST(Scenes, AStagHitInTheMeadowRunsToItsEscapeAndVanishesUnpaid) {
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    t->setPrefs(prefs);
    t->system<Scenes>().load("Jungle");
    t.runFor(2); // grazing, with a patrol path of its own
    SceneObject* zone = t->findByPath("MeadowStag/BodyZone");
    ASSERT_NE(zone, nullptr);
    // The hit goes through the body zone's own component, as a shot would, and leaves the stag
    // alive to flee.
    zone->get<game::OnDeath>()->ApplyDamage(60);
    // Disappearance alone could also mean a kill; the untouched coin count below tells the escape
    // apart from one.
    EXPECT_TRUE(t.runUntil([&] { return t->findAll<game::StagAi>().empty(); }, 40));
    EXPECT_EQ(prefs->getInt("HightScore"), 0);
}

TEST(Scenes, ABoarShotWithTheStartingRifleDiesAsAKitCharacterAndPaysTheKill) {
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    t->setPrefs(prefs);
    Scenes& scenes = t->system<Scenes>();
    scenes.load("Jungle");
    t.step();
    // The template is looked up by name and copied 8 m ahead of the origin, which avoids waiting
    // for a wave to bring a boar.
    SceneObject& boar = t->instantiate(*scenes.findTemplate("FieldBoar"), Vec3(0, 0, 8));
    auto* player = t->findFirst<kits::FpsPlayer>();
    auto* inventory = t->findFirst<kits::WeaponInventory>();
    auto* damage = boar.get<kits::CharacterDamage>();
    // Ten shots are an upper limit that keeps the test finite if damage never lands; the loop ends
    // at the first shot that kills.
    for (int shot = 0; shot < 10 && !damage->dead; ++shot) {
        // The aim is renewed before each shot because the boar can move during the 0.7 s played in
        // between.
        player->AimAt(&boar);
        inventory->Fire();
        t.runFor(0.7);
    }
    EXPECT_TRUE(damage->dead);
    // One more frame runs after the death, so that the coins and the kill count are stored before
    // they are read.
    t.step();
    EXPECT_EQ(prefs->getInt("HightScore"), 100);
    EXPECT_EQ(prefs->getInt("DinoKilled"), 1);
}

// The result of one scenario run: exit status, error text and the parsed trace. Counting goes
// through all records, so a test can demand an exact number of matches, including none.
struct Played {
    int status;
    std::string err;
    std::vector<Json> trace;
    int count(const Json& pattern) const {
        int n = 0;
        for (const Json& r : trace)
            n += jsonMatches(r, pattern);
        return n;
    }
};

// Runs the game's runner inside the test process with its output captured, then reads back the
// trace it wrote. Each call uses a new directory, so repeated plays start without saved data.
Played play(const std::string& scenario) {
    // This world is never stepped, but it stays alive until the trace has been read because the
    // directory belongs to it.
    testing_support::TestWorld fresh; // for its directory
    const auto source = testing_support::TestWorld::sourceDir();
    auto dir = fresh.dataDir();
    std::ostringstream out, err;
    int status =
        runner::runMain({"--headless", "--script", (source / "data/scenarios" / scenario).string(),
                         "--game-data", (source / "data").string(), "--data-dir",
                         (dir / "data").string(), "--trace", (dir / "trace.jsonl").string()},
                        out, err);
    Played p{status, err.str(), {}};
    std::ifstream in(dir / "trace.jsonl");
    // The trace holds one JSON value per line. If the file cannot be opened the loop does not run
    // and the trace stays empty, which is why callers assert the status first.
    for (std::string line; std::getline(in, line);)
        p.trace.push_back(Json::parse(line));
    return p;
}

TEST(Scenarios, WaveZeroOfJungleIsClearedToItsCompletePanelTheSameWayEachTime) {
    Played p = play("jungle_wave0.json");
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.count({{"kind", "expect"}, {"ok", false}}), 0);
    EXPECT_EQ(p.count({{"kind", "event"}, {"name", "Wave_Completed_1"}}), 1);
    // The second play starts from an empty directory too, so equal traces mean the run depends on
    // nothing left behind by the first.
    EXPECT_EQ(play("jungle_wave0.json").trace, p.trace);
}

TEST(Scenarios, TropicalHealsByAPowerUpClearsWaveZeroAndLoadsTheNextWave) {
    Played p = play("tropical_wave0.json");
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.count({{"kind", "expect"}, {"ok", false}}), 0);
    // The scene is recorded once for the initial load and once more when the next wave loads it
    // again.
    EXPECT_EQ(p.count({{"kind", "scene"}, {"name", "Tropical"}}), 2);
}

TEST(Scenarios, ADinosaurStrikesThePlayerDownToTheGameOverPanel) {
    Played p = play("jungle_dinosaur_wins.json");
    ASSERT_EQ(p.status, 0) << p.err;
    // The panel is not inspected here; that is left to the scenario's own expectations, none of
    // which may have failed.
    EXPECT_EQ(p.count({{"kind", "expect"}, {"ok", false}}), 0);
    // One at the start and one at the defeat, however long the panel stays.
    EXPECT_EQ(p.count({{"kind", "event"}, {"name", "JungleWave_Failed_0"}}), 2);
}

} // namespace
} // namespace field_test
