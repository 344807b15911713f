// Posing models made from data: the pose the animator asks for, the walk cycle that keeps pace
// with the agent, the fall of a dead animal, grazing, and the fade from one pose to the next.
#include "render/models/ModelPose.h"
#include "render/models/ModelAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/graphics/ModelLibrary.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/GroundCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Mat4;
using engine::Vec3;
using render::models::PoseInput;
using render::models::PoseKind;
using render::models::Skeleton;
using render::models::SkeletonPose;

// Poses the deer directly through its Skeleton, with no animator or agent, so that a test can pick
// the exact phase and times. The helpers skin a pose and carry known rest-pose points through the
// bone matrices, which gives results in model space.
struct DeerRig : ::testing::Test {
    DeerRig() : deer(t->system<engine::ModelLibrary>().find("Deer")), skeleton(*deer) {}

    // Where a bone's head goes in the pose.
    Vec3 boneAt(const SkeletonPose& pose, const char* bone) {
        std::vector<Mat4> skin;
        skeleton.skin(pose, skin);
        int i = deer->boneIndex(bone);
        // The skinning matrix takes a rest-pose point to its posed place, so the bone's rest head
        // is what goes in; w = 1 lets the translation apply.
        return Vec3(skin[std::size_t(i)] * engine::Vec4(deer->bones[std::size_t(i)].head, 1));
    }
    // Forward reach of a thigh in the body's frame: the z of its downward direction.
    float swingOf(const SkeletonPose& pose, const char* thigh) {
        std::vector<Mat4> skin;
        skeleton.skin(pose, skin);
        // Undoing the first bone's matrix, the body's, leaves only the thigh's own motion, so a
        // pitch or bob of the body is not counted as leg swing.
        Mat4 inBody = glm::inverse(skin[0]) * skin[std::size_t(deer->boneIndex(thigh))];
        // With w = 0 the vector is a direction and translation drops out. An unturned thigh gives
        // z = 0, and the sign tells which way it swings.
        return (inBody * engine::Vec4(0, -1, 0, 0)).z;
    }
    // Where the hoof under a shin goes.
    Vec3 footAt(const SkeletonPose& pose, const char* shin) {
        std::vector<Mat4> skin;
        skeleton.skin(pose, skin);
        int i = deer->boneIndex(shin);
        Vec3 head = deer->bones[std::size_t(i)].head;
        // No bone is looked up for the hoof: the point at height 0 straight below the shin's rest
        // head stands in for it and moves rigidly with the shin.
        return Vec3(skin[std::size_t(i)] * engine::Vec4(head.x, 0, head.z, 1));
    }
    // Leaves runBlend at its default, so a test that needs a full run has to fill in its own
    // PoseInput.
    SkeletonPose pose(PoseKind kind, float phase = 0, float seconds = 0, float time = 0) {
        PoseInput in;
        in.kind = kind;
        in.phase = phase;
        in.seconds = seconds;
        in.time = time;
        return skeleton.pose(in);
    }

    // Members initialise in declaration order: the world must exist before the deer is looked up
    // in it, and the deer before the skeleton built from it.
    testing_support::TestWorld t;
    engine::ModelHandle deer;
    Skeleton skeleton;
};

// The order in which bools are set does not matter: Walk then Die still gives Dead. One set bool
// is enough to overrule the state name, so Idle wins over the state "Run", and a name that matches
// nothing, such as "Ready", gives no kind.
TEST(PoseKind, TheAnimatorsBoolsInPriorityElseItsStateName) {
    const struct {
        std::vector<const char*> bools;
        const char* state;
        std::optional<PoseKind> expected;
    } cases[] = {
        {{"Walk", "Die"}, "Idle", PoseKind::Dead},
        {{"Run", "Attack"}, "Idle", PoseKind::Attack},
        {{"Walk", "Run"}, "Idle", PoseKind::Run},
        {{"Graze", "Walk"}, "Idle", PoseKind::Walk},
        {{"Idle", "Graze"}, "Run", PoseKind::Graze},
        {{"Idle"}, "Run", PoseKind::Idle},
        {{}, "Running", PoseKind::Run},
        {{}, "Death", PoseKind::Dead},
        {{}, "Grazing", PoseKind::Graze},
        {{}, "Fire", PoseKind::Fire},
        {{}, "Reload", PoseKind::Reload},
        {{}, "Ready", std::nullopt},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps the bools of one case from leaking into the next.
        testing_support::TestWorld t;
        auto& animator = t->create("Rig").add<engine::Animator>();
        animator.play(c.state);
        for (const char* b : c.bools)
            animator.setBool(b, true);
        EXPECT_EQ(render::models::poseKindOf(animator), c.expected) << c.state;
    }
}

TEST_F(DeerRig, AWalkSwingsEachPairOfLegsInTurnAndARunFurther) {
    SkeletonPose rest = SkeletonPose::rest(skeleton.boneCount());
    float restZ = footAt(rest, "ShinFL").z;
    float walkReach = 0, runReach = 0;
    for (float phase = 0; phase < 1; phase += 0.05f) {
        // Left and right thighs swing opposite ways.
        SkeletonPose walk = pose(PoseKind::Walk, phase);
        float left = swingOf(walk, "ThighFL"), right = swingOf(walk, "ThighFR");
        // Opposite swings have a product below zero: 0.3 and -0.3 give -0.09, while 0.3 and 0.3
        // would give 0.09 and fail. The small tolerance covers rounding where both legs pass
        // through the middle.
        EXPECT_LE(left * right, 1e-6f) << "fore legs swing together at phase " << phase;
        // Reach is the largest distance from the resting hoof, forward or back, over the whole
        // cycle, so walk and run compare fairly even if they peak at different phases.
        walkReach = std::max(walkReach, std::abs(footAt(walk, "ShinFL").z - restZ));
        PoseInput run;
        run.kind = PoseKind::Run;
        run.phase = phase;
        run.runBlend = 1;
        runReach = std::max(runReach, std::abs(footAt(skeleton.pose(run), "ShinFL").z - restZ));
    }
    EXPECT_GT(walkReach, 0.15f);
    EXPECT_GT(runReach, walkReach * 1.4f);
}

TEST_F(DeerRig, ADeadAnimalFallsOnItsSideToTheGroundAndGrazingLowersTheHead) {
    // At this moment of its idle the deer has its head up (it grazes now and then).
    float headUp = boneAt(pose(PoseKind::Idle, 0, 0, 16.25f), "Head").y;
    EXPECT_GT(headUp, 1.6f);
    EXPECT_LT(boneAt(pose(PoseKind::Graze), "Head").y, headUp - 0.5f);
    // The third argument is the time since the kind began: 0.2 s catches the body part-way down,
    // 1.0 s has it lying.
    SkeletonPose falling = pose(PoseKind::Dead, 0, 0.2f), dead = pose(PoseKind::Dead, 0, 1.0f);
    Vec3 bodyRest = deer->bones.front().head;
    float body = boneAt(dead, "Body").y;
    EXPECT_LT(body, 0.35f) << "the body should lie on the ground";
    // The lower bound catches a body sunk into the ground, which the upper bound alone would let
    // through.
    EXPECT_GT(body, 0.1f);
    EXPECT_GT(boneAt(falling, "Body").y, body);
    EXPECT_LT(boneAt(falling, "Body").y, bodyRest.y);
    // Lying on its side, its legs point sideways.
    Vec3 hip = boneAt(dead, "ThighFR"), hoof = footAt(dead, "ShinFR");
    // A standing leg has its length in y and little in x; after the fall these swap, so both
    // differences are needed to show that the leg lies flat.
    EXPECT_GT(std::abs(hoof.x - hip.x), 0.6f);
    EXPECT_LT(std::abs(hoof.y - hip.y), 0.35f);
}

// A walking deer under a navigation agent, its Animator on a child as in the templates.
struct WalkingDeer : ::testing::Test {
    // Builds flat ground first, then the navigation surface, then the deer, and steps the world
    // once before a test asks the agent for a path. The agent sits on the root while poseOf is
    // handed only the model on the child.
    WalkingDeer() {
        engine::SceneObject& ground = t->create("Ground");
        auto& field = ground.add<engine::GroundCollider>();
        field.heights = {0, 0, 0, 0};
        field.resolution = 2;
        field.size = {60, 60};
        t->create("Navigation").add<engine::NavMeshSurface>();
        engine::SceneObject& root = t->create("Deer");
        root.setPosition({5, 0, 5});
        agent = &root.add<engine::NavAgent>();
        engine::SceneObject& rig = t->create("Rig", &root);
        animator = &rig.add<engine::Animator>();
        animator->states = {"Idle", "Walk"};
        model = &rig.add<engine::SkinnedModel>();
        model->model = "model:Deer";
        deer = t->system<engine::ModelLibrary>().find("Deer");
        skeleton.emplace(*deer);
        t.step();
    }
    // Successive calls share the animation member, which remembers the cycle and the current state
    // between them, so the times passed in must run forward.
    SkeletonPose at(double gameTime) {
        return animation.poseOf(*model, *deer, *skeleton, gameTime);
    }
    static float difference(const SkeletonPose& a, const SkeletonPose& b) {
        float d = glm::length(a.offset - b.offset);
        // The dot product of two unit quaternions is 1 or -1 for the same rotation, since q and -q
        // turn alike; hence the absolute value. Equal poses sum to 0, and a bone turned by 180
        // degrees adds 1.
        for (std::size_t i = 0; i < a.bones.size(); ++i)
            d += 1 - std::abs(glm::dot(a.bones[i], b.bones[i]));
        return d;
    }

    testing_support::TestWorld t;
    engine::NavAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    engine::SkinnedModel* model = nullptr;
    engine::ModelHandle deer;
    std::optional<Skeleton> skeleton;
    render::models::ModelAnimation animation;
};

TEST_F(WalkingDeer, TheCycleKeepsPaceWithTheAgentsSpeed) {
    animator->setBool("Walk", true);
    for (float speed : {1.6f, 3.0f}) {
        agent->speed = speed;
        ASSERT_TRUE(agent->setDestination({50, 0, 50}));
        // Starting over for each speed drops the phase built up at the previous one; at(0) then
        // sets the starting time, and the cycle advances by exactly 0.4 s.
        render::models::ModelAnimation fresh;
        animation = fresh;
        at(0);
        SkeletonPose shown = at(0.4);
        const engine::Gait& g = deer->gait;
        PoseInput in;
        in.kind = PoseKind::Walk;
        // The blend is 0 up to walkSpeed and reaches 0.5 at runSpeed, so a fast walk never becomes
        // the full run; midway between the two speeds it is 0.25.
        in.runBlend =
            0.5f * std::clamp((speed - g.walkSpeed) / (g.runSpeed - g.walkSpeed), 0.f, 1.f);
        // The slot gives each animator one of seven starting phases, so that a herd does not step
        // in unison: slot 9 starts at 2/7.
        float start = float(animator->slot() % 7) / 7.0f;
        // Distance covered divided by stride length is the number of cycles, of which only the
        // fraction matters. The stride grows with the blend, up to 1.5 times at 0.5.
        in.phase = std::fmod(start + 0.4f * speed / (g.stride * (1 + in.runBlend)), 1.0f);
        EXPECT_LT(difference(shown, skeleton->pose(in)), 1e-3f) << speed;
        in.phase = std::fmod(start + 0.4f * g.walkSpeed / g.stride, 1.0f);
        // At exactly walkSpeed both phases coincide, so the check that a fixed pace would look
        // different makes no sense there.
        if (speed != g.walkSpeed) {
            EXPECT_GT(difference(shown, skeleton->pose(in)), 1e-2f);
        }
    }
}

TEST_F(WalkingDeer, AChangeOfStateFadesIntoTheNewPose) {
    animator->setBool("Walk", true);
    // Two calls while walking give the fade a pose to start from.
    at(0);
    at(1);
    animator->setBool("Die", true);
    at(1.1); // the animal died here
    SkeletonPose early = at(1.2);
    // The death clock starts at the call at 1.1, so 0.1 s have passed here and the pose is still
    // mixed with the walk. By 2.0, after 0.9 s, only the dead pose is left.
    EXPECT_GT(difference(early, skeleton->pose({PoseKind::Dead, 0, 0, 0.1f, 0})), 1e-3f)
        << "no fade";
    SkeletonPose later = at(2.0);
    EXPECT_LT(difference(later, skeleton->pose({PoseKind::Dead, 0, 0, 0.9f, 0})), 1e-4f);
}

TEST(ModelWithoutAnimator, StandsAtRest) {
    testing_support::TestWorld t;
    auto& model = t->create("Rock").add<engine::SkinnedModel>();
    model.model = "model:Rock";
    engine::ModelHandle rock = t->system<engine::ModelLibrary>().find("Rock");
    Skeleton skeleton(*rock);
    render::models::ModelAnimation animation;
    // The time is not zero, so a pose that drifted with the clock would show up. At rest the
    // offset is zero and each rotation is the identity, whose w is 1.
    SkeletonPose pose = animation.poseOf(model, *rock, skeleton, 3.0);
    EXPECT_EQ(pose.offset, Vec3(0));
    for (const auto& q : pose.bones)
        EXPECT_FLOAT_EQ(q.w, 1);
}

} // namespace
