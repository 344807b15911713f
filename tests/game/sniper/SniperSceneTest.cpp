// The sniper play scene as written in data/: it loads, its level table rises, its prey are
// built to the rules the rifle and the director rely on, and its rifle and bullet are sound.
#include "engine/audio/AudioClip.h"
#include "engine/graphics/Model.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scenes.h"
#include "game/sniper/SniperLayers.h"
#include "game/sniper/SniperLevelSetting.h"
#include "tests/game/sniper/HitZoneFit.h"
#include "tests/game/sniper/LevelWorld.h"
#include "tests/game/sniper/RagdollFit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace sniper_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Loads the real play scene afresh for each test. The empty in-memory store makes it play level 0
// and keeps progress from passing between tests.
struct SniperScene : ::testing::Test {
    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};

    void SetUp() override {
        // Set before the scene loads, since the level to play is chosen from the store.
        t->setPrefs(prefs);
        t->system<AudioClips>(); // serves "sound:" assets
        t->system<Scenes>().load(game::DeerGameManager::kSniperScene);
    }
    game::DeerGameManager& director() { return *t->findFirst<game::DeerGameManager>(); }
    game::SniperControllerScrip& rifle() { return *t->findFirst<game::SniperControllerScrip>(); }
    // Every kind of prey the levels send out, once.
    std::set<const SceneObject*> preyKinds() {
        // A kind is told by the address of its template, so one used by several levels counts
        // once. The set is ordered by address, which can differ between runs, so callers must not
        // rely on which kind comes first.
        std::set<const SceneObject*> kinds;
        for (const auto& level : director().AnimalsInfo)
            for (const auto& animal : level.Animals)
                kinds.insert(animal.get());
        return kinds;
    }
};

TEST_F(SniperScene, TenLevelsOrMoreWithRisingCountsAndThreeKindsOfPreyAtLeast) {
    EXPECT_EQ(t->activeScene().name, "SniperPlay");
    const auto& levels = director().AnimalsInfo;
    ASSERT_GE(levels.size(), 10u);
    std::set<const SceneObject*> kinds;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The first level has no predecessor; from the second on the count must strictly rise, so
        // two equal neighbours fail.
        if (i > 0) {
            EXPECT_GT(levels[i].AnimalCount, levels[i - 1].AnimalCount) << i;
        }
        EXPECT_FALSE(levels[i].Animals.empty());
        for (auto& animal : levels[i].Animals)
            kinds.insert(animal.get());
    }
    ASSERT_GE(kinds.size(), 3u);

    // Sets drop duplicates, so comparing their sizes with the number of kinds at the end shows
    // that no two kinds share a name, a walking speed or a running speed.
    std::set<std::string> names;
    std::set<float> walks, runs;
    for (const SceneObject* kind : kinds) {
        auto* ai = kind->get<game::DeerEnemyAI>();
        ASSERT_NE(ai, nullptr) << kind->name();
        names.insert(ai->AnimalName);
        walks.insert(ai->WalkSpeed);
        runs.insert(ai->RunSpeed);
        EXPECT_GT(ai->RunSpeed, ai->WalkSpeed);
        EXPECT_NE(kind->get<NavAgent>(), nullptr);
        EXPECT_NE(ai->ObjectWithAnim->get<Animator>(), nullptr);
        EXPECT_NE(ai->Slider->get<Slider>(), nullptr);

        std::vector<game::DeerBodyPart*> zones;
        kind->getAllInChildren(zones);
        std::set<game::DeerParts> parts;
        for (auto* zone : zones) {
            parts.insert(zone->Part);
            EXPECT_EQ(zone->object().tag(), "NPC");
            auto* collider = zone->object().get<Collider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_TRUE(collider->isTrigger) << "living animals keep only trigger colliders";
        }
        // Counts distinct parts, not zones: four leg zones still add just one entry.
        EXPECT_EQ(parts.size(), 3u) << kind->name() << ": Head, Body and Legs";

        // The ragdoll's bodies carry solid colliders, the counterpart of the trigger zones above.
        // The prey tests tell the two sets apart by this same flag.
        std::vector<RigidBody*> bones;
        kind->getAllInChildren(bones);
        EXPECT_GE(bones.size(), 3u);
        for (RigidBody* bone : bones) {
            auto* solid = bone->object().get<Collider>();
            ASSERT_NE(solid, nullptr);
            EXPECT_FALSE(solid->isTrigger);
        }
    }
    EXPECT_EQ(names.size(), kinds.size());
    EXPECT_EQ(walks.size(), kinds.size());
    EXPECT_EQ(runs.size(), kinds.size());
}

// Every level's site as the rifle sees it from its stand: the places lie within its yaw, on
// the navigation mesh and reachable from each other; level 0's deer graze in the open 40-80 m
// out, later levels reach further, some behind cover, at dawn and at dusk.
TEST_F(SniperScene, EachLevelHasASiteOfItsOwnThatTheRifleCanReach) {
    // The level's site is applied during the first step; before it the applied level could not be
    // checked.
    t.step();
    auto* setting = t->findFirst<game::SniperLevelSetting>();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->applied, 0) << "a fresh store plays level 0";
    const auto& sites = setting->Levels;
    ASSERT_GE(sites.size(), director().AnimalsInfo.size());
    // Added to the vantage of each site below, so that every level can be judged from the rifle's
    // eye height without being loaded.
    const float standHeight = rifle().object().position().y;
    const NavMesh* mesh = t->system<Navigation>().mesh();
    ASSERT_NE(mesh, nullptr);
    // Aims one unit above the waypoint, at an animal's body rather than the ground. The ray ends
    // at that point, so things standing behind the place do not count as cover.
    auto sightBlocked = [&](Vec3 eye, Vec3 place) {
        Vec3 to = place + Vec3(0, 1, 0) - eye;
        auto hit = t->system<Physics>().raycast(eye, glm::normalize(to), glm::length(to),
                                                game::kAimLayers);
        return bool(hit);
    };
    float levelZeroFarthest = 0;
    int dawn = 0, dusk = 0, inCover = 0;
    for (std::size_t level = 0; level < sites.size(); ++level) {
        SCOPED_TRACE(sites[level].Name);
        const game::SniperSite& site = sites[level];
        const Vec3 eye = site.vantage + Vec3(0, standHeight, 0);
        float nearest = 1e9f, farthest = 0;
        int blocked = 0;
        for (Vec3 place : site.waypoints) {
            Vec3 d = place - eye;
            // Measured on the ground plane, so neither the eye height nor a slope adds to the
            // distance.
            float flat = glm::length(Vec2(d.x, d.z));
            nearest = std::min(nearest, flat);
            farthest = std::max(farthest, flat);
            // With x given first, zero degrees points along +Z and positive angles turn towards
            // +X, as the rifle looks: an offset of 50 in both x and z gives 45 degrees.
            float yaw = glm::degrees(std::atan2(d.x, d.z));
            EXPECT_GE(yaw, rifle().ClampValueX.x) << place.x << "," << place.z;
            EXPECT_LE(yaw, rifle().ClampValueX.y) << place.x << "," << place.z;
            // Complete paths from the first waypoint to each of the others are enough to show that
            // they all belong to one connected area.
            EXPECT_EQ(mesh->computePath(site.waypoints[0], place).status, NavPathStatus::Complete)
                << place.x << "," << place.z;
            blocked += sightBlocked(eye, place);
        }
        if (level == 0) {
            EXPECT_GE(nearest, 40);
            EXPECT_LE(farthest, 80);
            EXPECT_EQ(blocked, 0) << "level 0 is in the open";
            EXPECT_GT(site.timeOfDay, 9) << "by day";
            EXPECT_LT(site.timeOfDay, 16) << "by day";
            // Later levels compare with this, which is why level 0 has to be the first one
            // visited.
            levelZeroFarthest = farthest;
        } else {
            EXPECT_GT(farthest, levelZeroFarthest) << "further than level 0";
        }
        // Times are hours of the day: before 7:30 counts as dawn, after 17:30 as dusk.
        dawn += site.timeOfDay < 7.5f;
        dusk += site.timeOfDay > 17.5f;
        inCover += blocked > 0;
        // Looking back at earlier levels checks each pair once. Two levels may share a vantage if
        // their hours differ by at least two: 6 and 17 pass, 6 and 7 do not.
        for (std::size_t other = 0; other < level; ++other)
            EXPECT_TRUE(sites[other].vantage != site.vantage ||
                        std::abs(sites[other].timeOfDay - site.timeOfDay) >= 2)
                << "level " << level << " looks like level " << other;
    }
    EXPECT_GE(dawn, 1);
    EXPECT_GE(dusk, 1);
    EXPECT_GE(inCover, 2);
}

// The first zone a side shot at `at` strikes, if any.
const game::DeerBodyPart* zoneStruckFromTheSide(World& world, Vec3 at) {
    // Starts 10 units to the -X side and flies along +X. Animals placed 20 units apart in x
    // therefore leave the start halfway between neighbours, and the ray meets the intended one
    // first.
    auto hit = world.system<Physics>().raycast(at - Vec3(10, 0, 0), {1, 0, 0}, Physics::kUnlimited,
                                               game::kAimLayers);
    // The result is null both when nothing is struck and when the first collider struck is not a
    // hit zone, so something standing in front of the animal also fails the callers.
    return hit ? hit->collider->object().get<game::DeerBodyPart>() : nullptr;
}

TEST_F(SniperScene, TheHitZonesCoverTheLegsBodyNeckAndHeadOfEveryKindOfPrey) {
    float x = 0;
    for (const SceneObject* kind : preyKinds()) {
        SceneObject& animal = t->instantiate(*kind, Vec3(x += 20, 0, -50));
        EXPECT_THAT(hitZoneFaults(t.world(), animal), IsEmpty());
        // The aim ray meets each zone where the fit above found it.
        t.step();
        std::vector<game::DeerBodyPart*> zones;
        animal.getAllInChildren(zones);
        for (const game::DeerBodyPart* zone : zones) {
            // The collider's centre is given in the zone's own space, so it goes through the
            // zone's transform to become a world point.
            Vec3 centre =
                zone->object().localToWorld() * Vec4(zone->object().get<BoxCollider>()->center, 1);
            const game::DeerBodyPart* struck = zoneStruckFromTheSide(t.world(), centre);
            ASSERT_NE(struck, nullptr) << zone->object().name();
            // Compares the part and not the zone itself: from the side, one leg may hide the
            // other, and striking either is right.
            EXPECT_EQ(struck->Part, zone->Part) << zone->object().name();
        }
        if (kind->name() == "SniperBoar") {
            // A spot low on the front leg, given as an offset from the root; it works because the
            // copy is placed without a rotation.
            const auto* zone =
                zoneStruckFromTheSide(t.world(), animal.position() + Vec3(0, 0.36f, 0.4f));
            ASSERT_NE(zone, nullptr) << "a boar's leg at 0.36 m";
            EXPECT_EQ(zone->Part, DeerParts::Legs);
        }
    }
}

// The deer's zones spoilt one way at a time: each spoil is found and named.
TEST_F(SniperScene, ZonesThatMissPartOfTheLegsOrTheMuzzleOrNameTheWrongPartAreFound) {
    using Spoil = void (*)(game::DeerBodyPart&, BoxCollider&);
    // Each case names the spoil, the change to one zone and a piece of the expected message. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* what;
        Spoil spoil;
        const char* fault;
    } cases[] = {
        {"leg zones from the hooves to the knees only",
         [](game::DeerBodyPart& zone, BoxCollider& box) {
             if (zone.Part != DeerParts::Legs) return;
             // The size is halved first, and the shift then uses the new size. A box from 0 to 1
             // has its centre at 0.5; it becomes 0.5 high with its centre at 0.25 and covers 0 to
             // 0.5.
             box.size.y *= 0.5f;
             box.center.y -= box.size.y * 0.5f;
         },
         "vertices of the legs of Deer lie outside every zone"},
        {"leg zones from the knees up only",
         [](game::DeerBodyPart& zone, BoxCollider& box) {
             if (zone.Part != DeerParts::Legs) return;
             box.size.y *= 0.5f;
             // The same halving with the shift upwards: a box from 0 to 1 ends up covering 0.5 to
             // 1.
             box.center.y += box.size.y * 0.5f;
         },
         "vertices of the legs of Deer lie outside every zone"},
        {"a head zone short of the muzzle",
         [](game::DeerBodyPart& zone, BoxCollider& box) {
             if (zone.Part != DeerParts::Head) return;
             // Takes 40 percent off the front and leaves the back face in place. A box 0.5 long
             // around 0 loses 0.2, its centre moves to -0.1, and it covers -0.25 to 0.05.
             float cut = 0.4f * box.size.z;
             box.size.z -= cut;
             box.center.z -= cut * 0.5f;
         },
         "vertices of the head of Deer lie outside every zone"},
        {"leg zones that count as the body",
         [](game::DeerBodyPart& zone, BoxCollider&) {
             // The boxes stay as they are, so every vertex is still covered and just the name of
             // the part is wrong.
             if (zone.Part == DeerParts::Legs) zone.Part = DeerParts::Body;
         },
         "vertices that move with the legs of Deer lie nearest a Body zone"},
    };
    // The first animal of level 0 must be the deer, because the expected messages name its parts.
    const SceneObject& kind = *director().AnimalsInfo[0].Animals[0];
    float x = 0;
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the spoils from adding up and leaves the template
        // untouched for the next one.
        SceneObject& deer = t->instantiate(kind, Vec3(x += 20, 0, -50));
        // The copy has to fit before it is spoilt; otherwise a fault found afterwards would prove
        // nothing about the spoil.
        ASSERT_THAT(hitZoneFaults(t.world(), deer), IsEmpty());
        std::vector<game::DeerBodyPart*> zones;
        deer.getAllInChildren(zones);
        for (game::DeerBodyPart* zone : zones)
            c.spoil(*zone, *zone->object().get<BoxCollider>());
        // The message may be one of several, since one spoil can cause more than one fault.
        EXPECT_THAT(hitZoneFaults(t.world(), deer), Contains(HasSubstr(c.fault))) << c.what;
    }
}

TEST_F(SniperScene, TheRagdollOfEveryKindOfPreyLiesOnTheBonesOfItsModel) {
    float x = 0;
    for (const SceneObject* kind : preyKinds()) {
        SceneObject& animal = t->instantiate(*kind, Vec3(x += 20, 0, -50));
        EXPECT_THAT(ragdollFaults(t.world(), animal), IsEmpty());
    }
    // The check finds a box that sits off its bone, one too big, and a body no bone follows.
    struct Case {
        const char* what;
        std::function<void(SceneObject& rig)> spoil;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"a head box 20 cm too high",
         [](SceneObject& rig) {
             rig.find("Head")->translate({0, 0.2f, 0});
         },
         "body Head holds"},
        {"a thigh box twice as wide",
         [](SceneObject& rig) { rig.find("ThighFL")->get<BoxCollider>()->size.x *= 2; },
         "body ThighFL reaches beyond the model along x"},
        {"legs in one box", [](SceneObject& rig) { rig.find("ThighBR")->setName("Legs"); },
         "body Legs is named after no bone"},
    };
    // This kind was among those found without fault in the loop above, so the faults below come
    // from the spoils. The x offset runs on, which keeps the new copies clear of the earlier ones.
    const SceneObject& kind = *director().AnimalsInfo[0].Animals[0];
    for (const auto& c : cases) {
        SceneObject& deer = t->instantiate(kind, Vec3(x += 20, 0, -50));
        // The bodies are looked up below Rig, so that a name such as Head leads to the ragdoll's
        // part and not to an object elsewhere in the animal.
        c.spoil(*deer.find("Rig"));
        EXPECT_THAT(ragdollFaults(t.world(), deer), Contains(HasSubstr(c.fault))) << c.what;
    }
}

TEST_F(SniperScene, ACarcassLetsTheAimRayThroughToTheAnimalBehindIt) {
    const SceneObject& deer = *director().AnimalsInfo[0].Animals[0];
    SceneObject& near = t->instantiate(deer, Vec3(0, 0, -30));
    SceneObject& far = t->instantiate(deer, Vec3(0, 0, -60));
    t.step();
    // The ray strikes a zone, so the lambda climbs from its collider to the animal that owns it.
    // It looks along -Z at a height of 1.2, where both deer stand in line.
    auto animalStruck = [&] {
        auto hit = t->system<Physics>().raycast({0, 1.2f, 0}, {0, 0, -1}, Physics::kUnlimited,
                                                game::kAimLayers);
        return hit ? hit->collider->object().getInParent<game::DeerEnemyAI>() : nullptr;
    };
    EXPECT_EQ(animalStruck(), near.get<game::DeerEnemyAI>());
    near.get<game::DeerEnemyAI>()->Die();
    // One second is well short of the five after which a carcass is removed, so the near deer is
    // still there and the ray really passes through it.
    t.runFor(1); // the ragdoll falls
    EXPECT_EQ(animalStruck(), far.get<game::DeerEnemyAI>());
}

TEST_F(SniperScene, LevelZeroStartsItsAnimalsWalkingOnTheMesh) {
    // Two seconds cover the start-up pause of about one second and leave the animals in their
    // first walk, before any can have reached a waypoint and dropped its path.
    t.runFor(2);
    auto animals = t->findAll<game::DeerEnemyAI>();
    ASSERT_EQ(int(animals.size()), director().AnimalsInfo[0].AnimalCount);
    for (auto* animal : animals) {
        EXPECT_TRUE(animal->started);
        EXPECT_TRUE(animal->agent->isOnNavMesh());
        EXPECT_TRUE(animal->agent->hasPath());
    }
}

TEST_F(SniperScene, TheBulletStepsUnderOneUnitPerFrameOverTheLongestShot) {
    t.step();
    SceneObject& copy = t->instantiate(*rifle().Bullet, Vec3(0));
    auto& bullet = *copy.get<game::BulletScript>();
    SceneObject& target = t->create("Far");
    // The flight is 420 units long, so with steps below one unit it takes more than 420 frames.
    bullet.SetBullet(&target, nullptr, Vec3(0), {0, 0, 420}); // past the farthest waypoint
    float largest = 0;
    Vec3 last = copy.position();
    // Follows the flight frame by frame and keeps the longest step, because a single jump anywhere
    // on the way has to fail. The bullet raises the flag at the end of its flight.
    while (!bullet.funcCalled) {
        t.step();
        largest = std::max(largest, glm::distance(last, copy.position()));
        last = copy.position();
    }
    EXPECT_LT(largest, 1.0f);
    EXPECT_LT(glm::distance(copy.position(), bullet.EndPos), 0.5f) << "it flew the whole way";
}

// Seen through the bullet camera from under a metre away, the round must read as a rifle
// bullet: a centimetre or two across, a few long, in a dull metal tone rather than bright yellow.
TEST_F(SniperScene, TheBulletIsASlimMetalRound) {
    SceneObject& copy = t->instantiate(*rifle().Bullet, Vec3(0));
    const SceneObject& slug = *copy.get<game::BulletScript>()->BulletObj;
    ASSERT_NE(slug.get<Model>(), nullptr);
    const std::vector<ModelPart> pieces = slug.get<Model>()->pieces();
    ASSERT_FALSE(pieces.empty());
    for (const ModelPart& piece : pieces) {
        // The round's long axis is y, so x and z give its thickness: 8 to 20 mm across and 20 to
        // 60 mm long.
        const Vec3 size = piece.size;
        EXPECT_GE(std::min(size.x, size.z), 0.008f);
        EXPECT_LE(std::max(size.x, size.z), 0.02f) << "too thick";
        EXPECT_GE(size.y, 0.02f);
        EXPECT_LE(size.y, 0.06f) << "too long";
        const Color c = piece.color;
        const float brightest = std::max({c.r, c.g, c.b});
        const float darkest = std::min({c.r, c.g, c.b});
        // The spread of the channels relative to the brightest measures how strong the hue is.
        // Bright yellow (1, 0.8, 0.1) gives 0.9 and fails; a dull (0.7, 0.55, 0.42) gives 0.4 and
        // passes. Pure black divides zero by zero, and the comparison with that result fails too.
        EXPECT_LT((brightest - darkest) / brightest, 0.45f) << "a bright hue, not metal";
        EXPECT_GT(darkest, 0.3f) << "too dark to catch the light";
    }
}

} // namespace
} // namespace sniper_test
