/*
 * Checks how bodies move in PhysicsWorld and how they change between kinematic and dynamic. The
 * tests add bodies from descriptions, advance the world by whole frames through `stepSeconds`, and
 * compare poses and velocities with values worked out from the shapes. Kinematic bodies must hold
 * still, dynamic ones fall and settle, and equal runs give equal results. The last test covers
 * descriptions and switches that must be refused with an exception.
 */
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/VecExpect.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr float kMotionFrame = 1.0f / 60.0f;

// Adding 0.5 rounds to the nearest frame count. Without it, a quotient that came out just under 60
// for one second would be cut down to 59 frames.
void stepSeconds(PhysicsWorld& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kMotionFrame + 0.5f); ++i)
        world.step(kMotionFrame);
}

// The ragdoll switch: bones follow the animation as kinematic bodies, and those switched to
// dynamic drop and settle on the ground while the others hold still.
TEST(Motion, SwitchedBonesFallAndRestOnTheGround) {
    struct Bone {
        const char* name;
        BodyDesc desc;
        bool switched;
        float restingY; // of the body's position, once settled
    };
    const glm::quat tilted = glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 0, 1)));
    const glm::quat lying = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    // The bones stand 3 m apart along X, so they settle without touching one another. Each resting
    // height is the half height or radius, less the centre's offset: the raised box rests with its
    // centre at 0.25 and so its position at 0.25 - 0.5 = -0.25.
    const std::vector<Bone> bones = {
        {"tilted box",
         {.shape = BoxShape{glm::vec3(0.5f)}, .position = {0, 3, 0}, .rotation = tilted},
         true,
         0.5f},
        {"sphere", {.shape = SphereShape{0.3f}, .position = {3, 4, 0}}, true, 0.3f},
        {"box with its centre above its position",
         {.shape = BoxShape{glm::vec3(0.25f)}, .position = {6, 2, 0}, .centre = {0, 0.5f, 0}},
         true,
         -0.25f},
        {"capsule left kinematic",
         {.shape = CapsuleShape{0.2f, 1.0f}, .position = {9, 5, 0}, .rotation = lying},
         false,
         5.0f},
    };
    struct Ground {
        const char* name;
        BodyDesc desc;
        float height;
    };
    // A flat 40 × 40 m field two metres up, reaching from (-20, -20) to (20, 20).
    const HeightFieldShape field{3, 3, {20.0f, 20.0f}, std::vector<float>(9, 2.0f)};
    // The field's corner lies at its position, so the shift by -20 along X and Z brings its middle
    // to the origin and all the bones over it.
    const Ground grounds[] = {
        {"plane", {.shape = PlaneShape{}}, 0.0f},
        {"height field", {.shape = field, .position = {-20, 0, -20}}, 2.0f},
    };

    for (const Ground& ground : grounds) {
        SCOPED_TRACE(ground.name);
        PhysicsWorld world;
        world.addBody(ground.desc);
        std::vector<BodyId> ids;
        // Taken by value because the description is changed below; the table stays as written for
        // the second ground and for the comparisons that follow.
        for (Bone bone : bones) {
            bone.desc.motion = Motion::Kinematic;
            bone.desc.position.y += ground.height;
            ids.push_back(world.addBody(bone.desc));
        }
        // One second would be ample for a fall, so unchanged positions show that gravity leaves
        // kinematic bodies alone.
        stepSeconds(world, 1.0f);
        for (std::size_t i = 0; i < bones.size(); ++i) {
            SCOPED_TRACE(bones[i].name);
            EXPECT_TRUE(vecNear(world.transform(ids[i]).position,
                                bones[i].desc.position + glm::vec3(0, ground.height, 0), 1e-5f));
        }

        for (std::size_t i = 0; i < bones.size(); ++i)
            if (bones[i].switched) world.setMotion(ids[i], Motion::Dynamic);
        // The longest drop, the sphere's 3.7 m, takes under a second; the rest of the time is for
        // tipping flat and coming to rest.
        stepSeconds(world, 4.0f);
        for (std::size_t i = 0; i < bones.size(); ++i) {
            SCOPED_TRACE(bones[i].name);
            EXPECT_NEAR(world.transform(ids[i]).position.y, bones[i].restingY + ground.height,
                        0.02f);
            EXPECT_TRUE(vecNear(world.linearVelocity(ids[i]), glm::vec3(0.0f), 0.05f));
            EXPECT_EQ(world.motion(ids[i]),
                      bones[i].switched ? Motion::Dynamic : Motion::Kinematic);
        }
    }
}

TEST(Motion, BodiesSwitchedBackToKinematicStop) {
    PhysicsWorld world;
    const BodyId body = world.addBody(
        {.shape = SphereShape{0.5f}, .motion = Motion::Dynamic, .position = {0, 10, 0}});
    world.setLinearVelocity(body, {1.0f, 0.0f, 0.0f});
    stepSeconds(world, 0.5f);
    EXPECT_GT(world.linearVelocity(body).x, 0.9f);
    world.setMotion(body, Motion::Kinematic);
    // Taken right after the switch and before any step, so even a single frame of leftover motion
    // would show against it.
    const Pose held = world.transform(body);
    stepSeconds(world, 0.5f);
    EXPECT_TRUE(vecNear(world.transform(body).position, held.position, 1e-6f));
    // A tolerance of zero asks for a velocity that is cleared, not one that has merely died down.
    EXPECT_TRUE(vecNear(world.linearVelocity(body), glm::vec3(0.0f), 0.0f));
}

// The same bodies stepped the same way end bit for bit in the same place.
TEST(Motion, SimulationIsDeterministic) {
    // Each call builds its own world, so the two runs share no bodies or leftover time. The boxes
    // start as a leaning stack, each turned 0.3 rad further than the one below, and three seconds
    // let them drop and land.
    const auto run = [] {
        PhysicsWorld world;
        world.addBody({.shape = PlaneShape{}});
        std::vector<BodyId> ids;
        for (int i = 0; i < 8; ++i)
            ids.push_back(world.addBody(
                {.shape = BoxShape{glm::vec3(0.4f)},
                 .motion = Motion::Dynamic,
                 .position = {0.1f * i, 1.0f + 1.2f * i, 0.05f * i},
                 .rotation = glm::angleAxis(0.3f * i, glm::normalize(glm::vec3(1, 2, 3)))}));
        stepSeconds(world, 3.0f);
        std::vector<float> state;
        for (BodyId id : ids) {
            const Pose pose = world.transform(id);
            state.insert(state.end(),
                         {pose.position.x, pose.position.y, pose.position.z, pose.rotation.w,
                          pose.rotation.x, pose.rotation.y, pose.rotation.z});
        }
        return state;
    };
    // Compares the floats exactly, with no tolerance. A pose that had become NaN would fail too,
    // as NaN is unequal to itself.
    EXPECT_EQ(run(), run());
}

TEST(Motion, RejectsBodiesBulletCannotSimulate) {
    struct Case {
        const char* name;
        BodyDesc desc;
    };
    // Each description breaks one rule. The 3 x 3 field, for example, needs 9 samples and has 4,
    // while the 1 x 2 field has its 2 samples and is refused for its width alone. Layers run from
    // 0 to 31.
    const Case cases[] = {
        {"flat box", {.shape = BoxShape{{1, 0, 1}}}},
        {"negative radius", {.shape = SphereShape{-1}}},
        {"dynamic plane", {.shape = PlaneShape{}, .motion = Motion::Dynamic}},
        {"kinematic height field",
         {.shape = HeightFieldShape{2, 2, {1, 1}, {0, 0, 0, 0}}, .motion = Motion::Kinematic}},
        {"height field short of samples", {.shape = HeightFieldShape{3, 3, {1, 1}, {0, 0, 0, 0}}}},
        {"height field one sample wide", {.shape = HeightFieldShape{1, 2, {1, 1}, {0, 0}}}},
        {"massless dynamic box", {.motion = Motion::Dynamic, .mass = 0}},
        {"layer 32", {.layer = 32}},
        {"negative layer", {.layer = -1}},
        {"position not a number", {.position = {0, NAN, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        EXPECT_THROW(world.addBody(c.desc), std::invalid_argument);
    }

    PhysicsWorld world;
    const BodyId plane = world.addBody({.shape = PlaneShape{}});
    // A refused switch must leave the body as it was: still static, and still in the world for
    // rays to hit.
    EXPECT_THROW(world.setMotion(plane, Motion::Dynamic), std::invalid_argument);
    EXPECT_EQ(world.motion(plane), Motion::Static);
    EXPECT_TRUE(world.raycast({0, 1, 0}, {0, -1, 0}).has_value()) << "the plane is still there";
}

} // namespace
} // namespace engine
