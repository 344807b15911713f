// Ray casts through scene objects: what is hit, where, and that colliders are found where their
// objects are at the moment of the cast.
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneError.h"
#include "tests/engine/physics/VecExpect.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using testing_support::TestWorld;

// Gives each test a fresh scene in `t` and short ways to place boxes and to name what a ray meets.
// Nothing here steps the world, so a test that casts straight after a change relies on the cast to
// find the objects' current places.
struct ColliderRays : ::testing::Test {
    // A unit box of the given layer centred at `at`.
    SceneObject& box(const std::string& name, Vec3 at, int layer = 0, bool trigger = false) {
        SceneObject& o = t->create(name);
        o.setPosition(at);
        o.setLayer(layer);
        o.add<BoxCollider>().isTrigger = trigger;
        return o;
    }
    // Reduces a cast to the name of the object hit, with "nothing" for a miss, so one string
    // comparison covers both outcomes. No object in these tests may therefore be called "nothing".
    std::string hitName(Vec3 origin, Vec3 direction, float maxDistance = Physics::kUnlimited,
                        std::uint32_t mask = kAllLayers) {
        const auto hit = physics().raycast(origin, direction, maxDistance, mask);
        return hit ? hit->object().name() : "nothing";
    }
    Physics& physics() { return t->system<Physics>(); }

    TestWorld t;
};

// The zone is centred at 3 with a half depth of 0.5, so its face is met at 2.5, before that of
// "near" at 4.5. "behind" lies against the ray's direction and must not be found.
TEST_F(ColliderRays, NearestHitNamesItsColliderPointAndDistanceTriggersIncluded) {
    box("near", {0, 0, 5});
    box("far", {0, 0, 10});
    box("zone", {0, 0, 3}, 2, true);
    box("behind", {0, 0, -5});

    // The direction has length 2, yet the distance expected is 2.5 and not 1.25: distances are in
    // world units whatever the length of the direction.
    const auto hit = physics().raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object().name(), "zone");
    EXPECT_TRUE(hit->collider->isTrigger);
    EXPECT_FLOAT_EQ(hit->distance, 2.5f);
    EXPECT_TRUE(vecNear(hit->point, {0, 0, 2.5f}, 1e-5f));
    EXPECT_TRUE(vecNear(hit->normal, {0, 0, -1}, 1e-5f));

    struct Case {
        const char* name;
        float maxDistance;
        std::uint32_t mask;
        const char* expected;
    };
    // The limit of 2.4 ends just before the zone's face at 2.5, while 100 shows that a bounded ray
    // still honours the mask and goes on to "near" at 4.5.
    const Case cases[] = {
        {"the trigger's layer left out", Physics::kUnlimited, ~(1u << 2), "near"},
        {"only the trigger's layer", Physics::kUnlimited, 1u << 2, "zone"},
        {"short of the first face", 2.4f, kAllLayers, "nothing"},
        {"bounded, past the zone", 100, ~(1u << 2), "near"},
        {"a layer nothing is on", Physics::kUnlimited, 1u << 7, "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), c.expected) << c.name;
}

TEST_F(ColliderRays, DisabledOrInactiveCollidersAreNotHitUntilBackOn) {
    SceneObject& rig = t->create("rig");
    SceneObject& near = box("near", {0, 0, 5});
    near.setParent(&rig);
    box("far", {0, 0, 10});
    auto* collider = near.get<BoxCollider>();

    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"component disabled", [&](bool on) { collider->setEnabled(on); }},
        {"object inactive", [&](bool on) { near.setActive(on); }},
        {"parent inactive", [&](bool on) { rig.setActive(on); }},
    };
    // Each cast follows its switch directly, and the only frame falls while the collider is off,
    // so neither leaving nor coming back may wait for a step. Each case ends switched on, ready
    // for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(false);
        EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "far");
        EXPECT_FALSE(collider->inWorld());
        t.step();
        c.set(true);
        EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "near");
    }
}

TEST_F(ColliderRays, MovedRotatedAndReparentedCollidersAreHitWhereTheyAreNow) {
    SceneObject& carrier = t->create("carrier");
    SceneObject& crate = box("crate", {0, 0, 5});
    const Vec3 down{0, -1, 0};
    EXPECT_EQ(hitName({0, 10, 5}, down), "crate");

    crate.setPosition({20, 0, 0}); // no frame in between
    EXPECT_EQ(hitName({0, 10, 5}, down), "nothing");
    EXPECT_EQ(hitName({20, 10, 0}, down), "crate");

    crate.setParent(&carrier);
    carrier.setPosition({0, 0, 30});
    EXPECT_EQ(hitName({20, 10, 30}, down), "crate") << "moved with its parent";

    // The crate sits 20 along the carrier's +X, so the turn takes it from (20, 0, 30) to (0, 0, 30
    // - 20), where the second ray goes down.
    carrier.setEuler({0, 90, 0}); // +X of the carrier now points along -Z of the world
    EXPECT_EQ(hitName({20, 10, 30}, down), "nothing");
    EXPECT_EQ(hitName({0, 10, 10}, down), "crate") << "turned with its parent";

    // Without a parent the local position is the world position, so the ray from y = 10 meets the
    // top face at 0.5 after 9.5.
    crate.setParent(nullptr);
    crate.setLocalPosition({-3, 0, 0});
    const auto hit = physics().raycast({-3, 10, 0}, down);
    ASSERT_TRUE(hit.has_value());
    EXPECT_FLOAT_EQ(hit->distance, 9.5f);
}

TEST_F(ColliderRays, ScaleAndCentreShapeTheCollider) {
    SceneObject& post = box("post", {0, 0, 10});
    // Scale and centre change while the collider is off, so this shows what enabling takes up, not
    // that a live edit of `center` reaches the physics world.
    post.get<BoxCollider>()->setEnabled(false);
    post.setLocalScale({1, 4, 1});
    post.get<BoxCollider>()->center = {0, 0.5f, 0}; // half a unit up, four times that scaled
    post.get<BoxCollider>()->setEnabled(true);
    const auto hit = physics().raycast({0, 10, 10}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_FLOAT_EQ(hit->distance, 6.0f); // top at 2 + 2
}

TEST_F(ColliderRays, CameraRaysStartAtTheNearPlaneThroughTheViewportPoint) {
    SceneObject& eye = t->create("eye");
    eye.setPosition({0, 1, 0});
    auto& camera = eye.add<Camera>();
    SceneObject& deer = t->create("deer");
    deer.setPosition({0, 1, 20});
    deer.add<SphereCollider>().radius = 1;
    box("left", {-10, 1, 10});

    const auto centre = physics().raycastFromCamera(camera, {0.5f, 0.5f});
    ASSERT_TRUE(centre.has_value());
    EXPECT_EQ(centre->object().name(), "deer");
    // The sphere's front is 20 - 1 = 19 from the eye, and the ray starts `nearClip` further on, so
    // that much is missing from the distance.
    EXPECT_FLOAT_EQ(centre->distance, 19.0f - camera.nearClip);
    EXPECT_FALSE(physics().raycastFromCamera(camera, {0.5f, 0.5f}, 10).has_value());

    eye.setEuler({0, -45, 0}); // looks toward -X, +Z
    const auto turned = physics().raycastFromCamera(camera, {0.5f, 0.5f});
    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(turned->object().name(), "left");
}

TEST_F(ColliderRays, CopiesAndSceneDataGetBodiesOfTheirOwn) {
    t.loadSceneJson(R"({"objects": [
      {"name": "Ground", "components": [{"class": "GroundCollider", "fields": {
         "heights": [0, 0, 0, 2, 2, 2, 4, 4, 4], "resolution": 3, "size": [10, 20]}}]},
      {"name": "Rock", "layer": 3, "transform": {"position": [0, 5, 0]},
       "components": [{"class": "BoxCollider", "fields": {"size": [2, 2, 2], "center": [0, 1, 0],
                                                          "isTrigger": true}}]},
      {"name": "Crate", "transform": {"position": [-20, 3, 0]},
       "components": [{"class": "SphereCollider", "fields": {"radius": 0.25}},
                      {"class": "RigidBody", "fields": {"mass": 3, "isKinematic": true}}]}
    ]})");
    // A second of simulation gives gravity time to move the crate if its kinematic setting were
    // lost in loading.
    t.runFor(1);
    SceneObject* crate = t->findByName("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->get<SphereCollider>()->motion(), Motion::Kinematic);
    EXPECT_EQ(crate->position(), Vec3(-20, 3, 0)) << "kinematic: it does not fall";
    EXPECT_FLOAT_EQ(physics().raycast({-20, 10, 0}, {0, -1, 0})->distance, 6.75f);
    SceneObject* rock = t->findByName("Rock");
    ASSERT_NE(rock, nullptr);
    const auto onRock = physics().raycast({0, 20, 0}, {0, -1, 0}, Physics::kUnlimited, 1u << 3);
    ASSERT_TRUE(onRock.has_value());
    // The box's centre is at 5 + 1 and its top at 7, so the ray from 20 travels 13.
    EXPECT_FLOAT_EQ(onRock->distance, 13.0f);
    EXPECT_TRUE(onRock->collider->isTrigger);

    // The field rises 4 m over its 20 m along Z and spans 10 m along X.
    const auto onGround = physics().raycast({5, 20, 15}, {0, -1, 0}, Physics::kUnlimited, 1u);
    // At z = 15 the surface is at 4 * 15 / 20 = 3, so the ray from 20 travels 17. The field starts
    // at its object's position and is not centred on it, which is why x = 11 is already outside.
    ASSERT_TRUE(onGround.has_value());
    EXPECT_EQ(onGround->object().name(), "Ground");
    EXPECT_NEAR(onGround->distance, 17.0f, 1e-4f);
    EXPECT_FALSE(physics().raycast({11, 20, 15}, {0, -1, 0}).has_value());

    // The copy needs a body that outlives the original's. The casts wait for a step after the
    // destruction, and the one at the old place searches layer 3 alone because the ground's corner
    // lies there too.
    SceneObject& copy = t->instantiate(*rock, Vec3(30, 5, 0));
    t->destroy(*rock);
    t.step();
    EXPECT_EQ(hitName({0, 20, 0}, {0, -1, 0}, Physics::kUnlimited, 1u << 3), "nothing");
    EXPECT_EQ(hitName({30, 20, 0}, {0, -1, 0}), copy.name());
}

// A resolution of 2 calls for 2 x 2 = 4 heights and only 3 are given, so the load itself must
// throw rather than a later step or cast.
TEST_F(ColliderRays, AHeightFieldThatDoesNotFillItsGridFailsTheLoad) {
    EXPECT_THROW(t.loadSceneJson(R"({"objects": [{"name": "Ground", "components": [
        {"class": "GroundCollider", "fields": {"heights": [0, 0, 0], "resolution": 2,
                                               "size": [10, 10]}}]}]})"),
                 SceneError);
}

} // namespace
} // namespace engine
