// What the rifle sees under the crosshair, what a shot strikes, and the scenario runner's aim.
#include "engine/core/Reflection.h"
#include "tests/game/sniper/SniperRig.h"

#include <gtest/gtest.h>

namespace sniper_test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

struct RifleAim : ::testing::Test {
    // The order of the members matters: the rig is built inside the world, and `rifle` refers into
    // the rig.
    TestWorld t;
    RifleRig rig{t};
    game::SniperControllerScrip& rifle = rig.rifle;

    // Straight ahead of the rifle body, at `distance` from it.
    static Vec3 ahead(float distance) { return RifleRig::kBodyAt + Vec3(0, 0, distance); }
    std::vector<game::BulletScript*> bullets() { return t->findAll<game::BulletScript>(); }
};

TEST_F(RifleAim, TheDistanceIsToTheStruckObjectTruncatedToWholeUnits) {
    struct Case {
        float distance;
        Vec3 colliderCentre; // the shape's offset from its object
        const char* shown;
    };
    // 152.9 and 99.99 would become 153 and 100 if they were rounded, so these cases tell
    // truncation from rounding.
    const Case cases[] = {
        {152.9f, Vec3(0), "152m"},
        {0.4f, Vec3(0), "0m"},
        {99.99f, Vec3(0), "99m"},
        {10, {0, 0, 5}, "10m"}, // the object's place, not the hit point's
    };
    for (const Case& c : cases) {
        SceneObject& box = makeTargetBox(t.world(), "Rock", ahead(c.distance));
        box.get<BoxCollider>()->center = c.colliderCentre;
        t.step();
        EXPECT_EQ(rig.distance.text(), c.shown) << c.distance;
        EXPECT_EQ(rig.crossHair.color, kRed);
        // Boxes of earlier cases would otherwise stay in the line of sight; the one at 0.4 would
        // hide both that follow.
        box.setActive(false);
    }
}

TEST_F(RifleAim, TheNameComesFromTheNearestAnimalAboveAndStaysOverAnythingElse) {
    TargetAnimal deer(t.world(), "Red Deer", ahead(40), DeerParts::Body);
    t.step();
    EXPECT_EQ(rig.animalName.text(), "Red Deer");
    EXPECT_EQ(rig.distance.text(), "40m");

    deer.root.setActive(false);
    // The rock has a distance of its own but no name to offer, so only the distance may change.
    makeTargetBox(t.world(), "Rock", ahead(25)); // tagged but no animal above it
    t.step();
    EXPECT_EQ(rig.distance.text(), "25m");
    EXPECT_EQ(rig.animalName.text(), "Red Deer") << "kept";
}

TEST_F(RifleAim, UntaggedCollidersAndEmptySkyClearTheReadout) {
    TargetAnimal deer(t.world(), "Red Deer", ahead(40), DeerParts::Body);
    t.step();
    // The wall stands at 20, between the rifle and the deer at 40. The ray must stop at it
    // although it has no tag, rather than pass through and go on showing the deer.
    SceneObject& wall = t->create("Wall");
    wall.setPosition(ahead(20));
    wall.add<BoxCollider>();
    t.step();
    EXPECT_EQ(rig.animalName.text(), "");
    EXPECT_EQ(rig.distance.text(), "");
    EXPECT_EQ(rig.crossHair.color, kBlack);

    wall.setActive(false);
    deer.root.setActive(false);
    t.step();
    EXPECT_EQ(rig.crossHair.color, kBlack);
}

TEST_F(RifleAim, AShotOnAHitZoneLaunchesABulletToTheStruckPointAndNamesTheZone) {
    TargetAnimal deer(t.world(), "Red Deer", ahead(40), DeerParts::Head);
    rig.hands.setActive(false); // as when scoped
    // No step follows the shot, so the checks below see the bullet as it was launched, still at
    // the muzzle.
    rifle.FireBullet();

    auto flying = bullets();
    ASSERT_EQ(flying.size(), 1u);
    game::BulletScript& bullet = *flying[0];
    EXPECT_EQ(bullet.hit.get(), deer.zone.get<game::DeerBodyPart>());
    EXPECT_EQ(bullet.ReferenceObj.get(), &rig.cameraObject);
    EXPECT_EQ(bullet.StartPos, rig.muzzle.position());
    // The zone's centre is 40 ahead and its front face 0.1 nearer, so the bullet must end on the
    // surface at 39.9 and not at the object's position.
    EXPECT_NEAR(bullet.EndPos.z, ahead(40).z - 0.1f, 1e-4f) << "the front face of the zone";
    EXPECT_EQ(bullet.object().position(), rig.muzzle.position());
    EXPECT_FALSE(rig.cameraObject.activeSelf()) << "the bullet camera takes over";
    EXPECT_TRUE(rig.hands.activeSelf());
    EXPECT_EQ(rig.hitInfo.text(), "Head Hit");
    EXPECT_TRUE(rig.hitInfo.object().activeSelf());
    EXPECT_EQ(t->timeScale(), game::BulletScript::kSlowMotion);
}

TEST_F(RifleAim, TheHitTextNamesEachZone) {
    const std::pair<DeerParts, const char*> zones[] = {{DeerParts::Head, "Head Hit"},
                                                       {DeerParts::Body, "Body Hit"},
                                                       {DeerParts::Legs, "Legs Hit"}};
    for (auto [part, text] : zones) {
        TargetAnimal deer(t.world(), "Deer", ahead(30), part);
        rifle.FireBullet();
        EXPECT_EQ(rig.hitInfo.text(), text);
        // Each pass has to undo its shot: the bullet is destroyed and the deer hidden, so that
        // neither is left for the next zone.
        for (auto* b : bullets())
            t->destroy(b->object());
        deer.root.setActive(false);
        // A hit leaves the world in slow motion. Normal speed comes back before the half second in
        // which the shot's routine ends, because a routine still running would block the next
        // shot.
        t->setTimeScale(1);
        t.runFor(0.5);
        rifle.Ammo_Current = 5;
    }
}

TEST_F(RifleAim, AMissOrAColliderWithoutAZoneOnItsOwnObjectSpawnsNothing) {
    rifle.FireBullet(); // empty sky
    EXPECT_TRUE(bullets().empty());
    // Lets the first shot's routine finish; otherwise the second shot would be refused and its
    // checks would pass without testing anything.
    t.runFor(0.5);

    // The zone sits on the animal's root, the struck collider on a child without one.
    SceneObject& root = t->create("Animal");
    // A shot looks for the zone on the struck object alone and does not climb to the parents,
    // unlike a zone looking for its animal.
    root.add<game::DeerBodyPart>();
    makeTargetBox(t.world(), "Hide", ahead(30), &root);
    rifle.FireBullet();
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(t->timeScale(), 1);
    EXPECT_FALSE(rig.hitInfo.object().activeSelf());
    // Two shots from a clip of five leave three.
    EXPECT_EQ(rifle.Ammo_Current, 3) << "the rounds are spent all the same";
}

TEST(RifleAimAt, TheCameraRayPassesThroughTheTargetsColliderCentreWithinTheLimits) {
    struct Case {
        Vec3 target;
        bool withCollider;
        bool reachable;
    };
    const Case cases[] = {
        {{30, 2, 60}, true, true},     {{-50, -10, 20}, true, true},
        {{5, 8, 100}, false, true},    {{0, -40, 10}, true, false}, // far below the pitch limit
        {{-200, 2, -5}, false, false},                              // behind, past the yaw limit
    };
    // Each case gets a new world, so the aim always starts from rest and no earlier target is left
    // standing.
    for (const Case& c : cases) {
        TestWorld t;
        // With the camera away from the pivot, turning also moves the camera. Aiming along the
        // line from the pivot to the target would therefore miss; the ray from the camera's final
        // place is what has to meet it.
        RifleRig rig(t, {0.2f, 0.15f, -0.1f}); // the camera off the pivot
        SceneObject& target = t->create("Target");
        target.setPosition(c.target);
        // Without a collider the aim goes to the object's position; with one it goes to the
        // collider's centre, here one unit higher.
        Vec3 aimPoint = c.target;
        if (c.withCollider) {
            auto& box = target.add<BoxCollider>();
            box.center = {0, 1, 0};
            aimPoint += Vec3(0, 1, 0);
        }
        t.step();
        rig.rifle.AimAt(&target);

        const Vec3 from = rig.cameraObject.position();
        const Vec3 wanted = glm::normalize(aimPoint - from);
        // Rounding can push the dot product of two unit vectors slightly past 1, for which acos
        // gives NaN, so it is clamped first.
        const float error = glm::degrees(
            std::acos(glm::clamp(glm::dot(wanted, rig.cameraObject.forward()), -1.0f, 1.0f)));
        if (c.reachable) {
            EXPECT_LT(error, 0.01f) << c.target.x << "," << c.target.y << "," << c.target.z;
        } else {
            EXPECT_GT(error, 1.0f);
            // A target out of reach must leave the rifle turned as far as it goes on at least one
            // axis, 30 degrees of pitch or 90 of yaw to either side, rather than unturned.
            const bool atALimit = std::abs(std::abs(rig.rifle.rotationX) - 30) < 1e-3f ||
                                  std::abs(std::abs(rig.rifle.rotationY) - 90) < 1e-3f;
            EXPECT_TRUE(atALimit);
        }
        // The next frame keeps the aim: the look state was turned, not just the transforms.
        const Vec3 forward = rig.cameraObject.forward();
        t.step();
        EXPECT_LT(glm::distance(forward, rig.cameraObject.forward()), 1e-5f);
        // Aiming must not fire, so the clip is still full.
        EXPECT_EQ(rig.rifle.Ammo_Current, 5);
    }
}

TEST(RifleAimAt, AnAnimalIsAimedAtTheMiddleOfItsHitZonesAndIsRegisteredForTheRunner) {
    TestWorld t;
    RifleRig rig(t);
    SceneObject& root = t->create("Deer");
    root.setPosition({10, 0, 50});
    makeTargetBox(t.world(), "Head", {10, 1.6f, 51}, &root);
    makeTargetBox(t.world(), "Legs", {10, 0.4f, 49}, &root);
    t.step();

    // The operation is found by name and called through the registry instead of directly, which
    // also proves that it is registered and takes a scene object.
    const ClassInfo* cls = Registry::instance().find("SniperControllerScrip");
    ASSERT_NE(cls, nullptr);
    const OperationInfo* aim = cls->operation("AimAt");
    ASSERT_NE(aim, nullptr);
    ASSERT_EQ(aim->arg, ArgKind::Object);
    aim->call(cls->fromComponent(&rig.rifle), OpArg{&root});

    // Halfway between the two boxes: (1.6 + 0.4) / 2 = 1.0 in height and (51 + 49) / 2 = 50 in
    // depth. The root stands at height 0, so aiming at the root itself would fail.
    const Vec3 middle{10, 1.0f, 50};
    const Vec3 wanted = glm::normalize(middle - rig.cameraObject.position());
    // A dot product above 0.99999 allows an error of about a quarter of a degree.
    EXPECT_GT(glm::dot(wanted, rig.cameraObject.forward()), 0.99999f);
}

} // namespace
} // namespace sniper_test
