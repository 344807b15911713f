// The two wave-hunt scenes as shipped: they load, hold what the hunt reaches by name, and the
// repository's scenarios play them headless to a cleared wave and to a dinosaur's win.
#include "app/runner/Runner.h"
#include "engine/graphics/SkinnedModel.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/GroundCollider.h"
#include "engine/scene/Scenes.h"
#include "engine/trace/JsonMatch.h"
#include "game/field/DeerAi.h"
#include "game/field/OnDeath.h"
#include "game/field/PowerUpScript.h"
#include "game/field/StagAi.h"
#include "game/field/WaveSpawner.h"
#include "game/frontend/GunLockManagemnt.h"
#include "game/frontend/WeaponSwitch.h"
#include "kits/shooter/CharacterDamage.h"
#include "kits/shooter/WeaponInventory.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace field_test {
namespace {

// Each scene gets its own world and an empty in-memory store, so nothing saved by one can change
// the other. The object names are a contract with the scene files: renaming one there breaks a
// lookup that no compiler checks.
TEST(Scenes, JungleAndTropicalHoldWhatTheHuntFindsByName) {
    for (const char* name : {"Jungle", "Tropical"}) {
        testing_support::TestWorld t;
        std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
        t->setPrefs(prefs);
        t->system<Scenes>().load(name);
        t.step();
        SCOPED_TRACE(name);
        for (const char* object : {"GameManager", "GameMaster", "Player", "Waypoint1", "Waypoint20",
                                   "1", "10", "Fire", "Reload", "Jump", "Grenade", "Pause"})
            EXPECT_NE(t->findByName(object), nullptr) << object;
        // The names cross here: the object GameManager carries the GameMaster component, while the
        // object GameMaster carries the ScoreManager.
        EXPECT_NE(t->findByName("GameManager")->get<game::GameMaster>(), nullptr);
        EXPECT_NE(t->findByName("GameMaster")->get<game::ScoreManager>(), nullptr);
        EXPECT_NE(t->findWithTag("MainCamera"), nullptr);
        EXPECT_FALSE(t->findAllWithTag("Points").empty());
        auto* spawner = t->findFirst<game::WaveSpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_GE(spawner->waves.size(), 6u);
        // The set folds waves that share an enemy into one entry, so six or more waves need only
        // cover these three kinds between them. Further kinds are allowed.
        std::set<std::string> kinds;
        for (const auto& wave : spawner->waves)
            kinds.insert(wave.enemy->name());
        for (const char* kind : {"FieldDeer", "FieldStag", "FieldRaptor"})
            EXPECT_TRUE(kinds.count(kind)) << kind;
        // Only distinct states count. Three power-ups in the same state give a set of size 1 and
        // fail, and so would a fourth state.
        std::set<game::PowerUpScript::State> powerUps;
        for (auto* p : t->findAll<game::PowerUpScript>())
            powerUps.insert(p->state);
        EXPECT_EQ(powerUps.size(), 3u);
        EXPECT_EQ(t->findFirst<kits::WeaponInventory>()->currentWeapon, 2); // shop weapon 0
        EXPECT_EQ(t->findFirst<game::GameMaster>()->PanelName, "GamePlayPanel");
        EXPECT_TRUE(t->findByName("Fire")->activeInHierarchy());
    }
}

// The gun chosen in the shop is the gun in the player's hands: shop weapon i, kit weapon i + 2
// and the loader's weapon i show the same model, and the gun taken in stays at hand.
TEST(Scenes, EachHuntArmsThePlayerWithTheGunTheShopShowed) {
    // A weapon without a model yields a readable "(none)" instead of a null dereference, so a
    // mismatch shows up in the failure message.
    auto modelOf = [](const SceneObject& o) {
        auto* model = o.getInChildren<SkinnedModel>();
        return model ? model->model : std::string("(none)");
    };
    // Only the model names outlive the inner block. The shop's world is gone before a hunt is
    // loaded, so no pointer into it may be kept here.
    std::vector<std::string> shop;
    {
        testing_support::TestWorld t;
        t->setPrefs(std::shared_ptr<PreferenceStore>{PreferenceStore::inMemory()});
        t->system<Scenes>().load("Inventory");
        t.step();
        auto* shopSwitch = t->findFirst<game::WeaponSwitch>();
        ASSERT_NE(shopSwitch, nullptr);
        for (const auto& w : shopSwitch->weapon)
            shop.push_back(modelOf(*w));
    }
    for (const char* name : {"Jungle", "Tropical"}) {
        SCOPED_TRACE(name);
        testing_support::TestWorld t;
        t->setPrefs(std::shared_ptr<PreferenceStore>{PreferenceStore::inMemory()});
        t->system<Scenes>().load(name);
        t.step();
        auto* inventory = t->findFirst<kits::WeaponInventory>();
        auto* loader = t->findFirst<game::GunLockManagemnt>();
        ASSERT_TRUE(inventory && loader);
        // Equal sizes keep shop[i] in range in the loop below. The inventory needs two more
        // entries because it is read at i + 2: with five shop guns, index 6 is the last one used,
        // so it must hold at least seven.
        ASSERT_EQ(loader->weaponObje.size(), shop.size());
        ASSERT_GE(inventory->weapons.size(), shop.size() + 2);
        for (std::size_t i = 0; i < shop.size(); ++i) {
            EXPECT_EQ(modelOf(loader->weaponObje[i]->object()), shop[i]) << i;
            // Both lists must refer to the very same weapon. Two copies with equal models would
            // pass the line above and fail here.
            EXPECT_EQ(inventory->weapons[i + 2].get(), loader->weaponObje[i].get()) << i;
        }
        // On a fresh store the loader clears the drawn gun's flag: it can still be drawn again.
        t.step(12);
        // Moving to weapon 0 first makes the next call a real change. The player already holds
        // weapon 2, so selecting it straight away would prove nothing.
        inventory->SelectWeapon(0);
        EXPECT_EQ(inventory->currentWeapon, 0);
        inventory->SelectWeapon(2);
        EXPECT_EQ(inventory->currentWeapon, 2);
    }
}

TEST(Scenes, TheFirstWaveWalksTheNavigationMeshOfJungle) {
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    t->setPrefs(prefs);
    t->system<Scenes>().load("Jungle");
    // The wait ends on exactly two deer, the size of the first wave, and front() below relies on
    // the list not being empty.
    ASSERT_TRUE(t.runUntil([&] { return t->findAll<game::DeerAi>().size() == 2; }, 8));
    ASSERT_NE(t->system<Navigation>().mesh(), nullptr);
    game::DeerAi* deer = t->findAll<game::DeerAi>().front();
    t.runFor(1);
    // The position is copied before the deer walks on. The later check takes the straight line
    // between the two points, so a deer that circled back to its start would fail even though it
    // had moved.
    Vec3 from = deer->object().position();
    t.runFor(3);
    EXPECT_TRUE(deer->agent->hasPath());
    EXPECT_GT(glm::distance(from, deer->object().position()), 3.0f);
}

// Where an animal walks it can be seen and shot, and where it must go it can get to: otherwise
// the wave it belongs to could never be cleared. The flat ground runs on under the hills.
TEST(Scenes, NoAnimalCanWalkUnderAHillAndEveryEscapeCanBeReached) {
    for (const char* name :
         {"Jungle", "Tropical", "Desert", "Ancient", "ModernDay", "ModernNight"}) {
        SCOPED_TRACE(name);
        testing_support::TestWorld t;
        t->setPrefs(std::shared_ptr<PreferenceStore>{PreferenceStore::inMemory()});
        t->system<Scenes>().load(name);
        t.step();
        const NavMesh* mesh = t->system<Navigation>().mesh();
        ASSERT_NE(mesh, nullptr);
        SceneObject* hills = t->findByName("Hills");
        ASSERT_NE(hills, nullptr);
        ASSERT_FALSE(hills->children().empty());
        for (SceneObject* hill : hills->children()) {
            auto* ground = hill->get<GroundCollider>();
            ASSERT_NE(ground, nullptr);
            // A hill's position is its corner, and size.y is its depth along z. A hill at (10, 0,
            // 20) with size (60, 40) has its centre at (40, 0, 40).
            Vec3 centre = hill->position() + Vec3(ground->size.x / 2, 0, ground->size.y / 2);
            // From the centre out to where the hill is no higher than a deer's head.
            for (float out : {0.0f, 0.3f, 0.5f}) {
                // The samples go out along x only and scale with the hill. For a size.x of 64 they
                // lie 0, 6 and 10 units from the centre.
                Vec3 under = centre + Vec3(ground->size.x / 3.2f * out, 0, 0);
                std::optional<Vec3> found = mesh->nearestPoint(under);
                // No walkable point nearby is fine, and so is one above y 1, up on the slope. A
                // point at 1 or lower means the flat ground beneath the hill is still walkable.
                // The message may read found->y because it is built only on failure, which implies
                // a point was found.
                EXPECT_TRUE(!found || found->y > 1.0f)
                    << hill->name() << " at " << out << ": walkable at y " << found->y;
            }
        }
        // A fleeing stag must reach its escape, or it stands short of it and the wave never ends.
        for (SceneObject* escape : t->findAllWithTag("Points"))
            for (SceneObject* spawn : t->findByName("SpawnPoints")->children()) {
                // Every spawn point is paired with every escape. The status must be Complete
                // before the last corner is read, and that corner must also lie within 1 unit of
                // the escape, so a path that merely ends in its neighbourhood is not enough.
                NavPath path = mesh->computePath(spawn->position(), escape->position());
                ASSERT_EQ(path.status, NavPathStatus::Complete) << spawn->name() << escape->name();
                EXPECT_LT(glm::distance(path.corners.back(), escape->position()), 1.0f)
                    << spawn->name() << " to " << escape->name();
            }
    }
}

TEST(Scenes, AStagHitInTheMeadowRunsToItsEscapeAndVanishesUnpaid) {
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    t->setPrefs(prefs);
    t->system<Scenes>().load("Jungle");
    t.runFor(2); // grazing, with a patrol path of its own
    SceneObject* zone = t->findByPath("MeadowStag/BodyZone");
    ASSERT_NE(zone, nullptr);
    // The damage goes through the OnDeath of the child BodyZone, the way a hit on the body
    // arrives, and not to the stag's own object.
    zone->get<game::OnDeath>()->ApplyDamage(60);
    // The wait ends only when no StagAi is left in the whole world, so any other living stag would
    // hold it open as well.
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
    SceneObject& boar = t->instantiate(*scenes.findTemplate("FieldBoar"), Vec3(0, 0, 8));
    auto* player = t->findFirst<kits::FpsPlayer>();
    auto* inventory = t->findFirst<kits::WeaponInventory>();
    auto* damage = boar.get<kits::CharacterDamage>();
    // The aim is renewed before each shot because the boar may have moved in the 0.7 s between
    // them. Ten shots bound the loop, so a boar that cannot be killed fails the check below
    // instead of hanging the test.
    for (int shot = 0; shot < 10 && !damage->dead; ++shot) {
        player->AimAt(&boar);
        inventory->Fire();
        t.runFor(0.7);
    }
    EXPECT_TRUE(damage->dead);
    t.step();
    EXPECT_EQ(prefs->getInt("HightScore"), 100);
    EXPECT_EQ(prefs->getInt("DinoKilled"), 1);
}

// What one headless run leaves behind: its exit status, its error text and its trace, one Json
// value per record. The count adds one for each record that matches the pattern.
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

// Runs a scenario from the source tree through the real command line entry. Saves and trace go
// under the fresh world's directory, so a run neither reads nor changes what another one stored.
// The trace is parsed into the result before that world ends, so callers need no file afterwards.
Played play(const std::string& scenario) {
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
    // The trace holds one JSON value per line. A file that did not open gives no lines and so an
    // empty trace, in which every count is 0; the callers therefore look at the status first.
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
        p.trace.push_back(Json::parse(line));
    return p;
}

TEST(Scenarios, WaveZeroOfJungleIsClearedToItsCompletePanelTheSameWayEachTime) {
    Played p = play("jungle_wave0.json");
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.count({{"kind", "expect"}, {"ok", false}}), 0);
    EXPECT_EQ(p.count({{"kind", "event"}, {"name", "Wave_Completed_1"}}), 1);
    // A second full run must give the same records in the same order. Anything that differs
    // between runs, such as the real time or the path of the run's directory, would break this if
    // it were written to the trace.
    EXPECT_EQ(play("jungle_wave0.json").trace, p.trace);
}

TEST(Scenarios, TropicalHealsByAPowerUpClearsWaveZeroAndLoadsTheNextWave) {
    Played p = play("tropical_wave0.json");
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.count({{"kind", "expect"}, {"ok", false}}), 0);
    // The scene is recorded once for the first load and once more when the next wave loads it
    // again.
    EXPECT_EQ(p.count({{"kind", "scene"}, {"name", "Tropical"}}), 2);
}

TEST(Scenarios, AHeldFireEmptiesAnAutomaticsClipAtItsRateAndEveryQuickPressOfThePistolFires) {
    Played p = play("jungle_held_fire.json");
    ASSERT_EQ(p.status, 0) << p.err;
    // The number of passed expectations is fixed, so one that is never reached fails the test too.
    // Adding or removing an expectation in the scenario means changing the 5 here.
    EXPECT_EQ(p.count({{"kind", "expect"}, {"ok", true}}), 5);
}

TEST(Scenarios, ADinosaurStrikesThePlayerDownToTheGameOverPanel) {
    Played p = play("jungle_dinosaur_wins.json");
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.count({{"kind", "expect"}, {"ok", false}}), 0);
    // One at the start and one at the defeat, however long the panel stays.
    EXPECT_EQ(p.count({{"kind", "event"}, {"name", "JungleWave_Failed_0"}}), 2);
}

} // namespace
} // namespace field_test
