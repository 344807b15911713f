// Animals show their Animator's state: legs swing while walking (wider when running), the head
// goes down while idle, and a dead animal is tinted and falls, unless it is a ragdoll.
#include "render/AnimalPose.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Model.h"
#include "engine/physics/RigidBody.h"
#include "render/SceneDrawList.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Animator;
using engine::Mat4;
using engine::ModelPart;
using engine::ModelShape;
using engine::Vec3;
using render::AnimalState;

// Body, head in front and above it, four legs below it.
std::vector<ModelPart> deerParts() {
    auto part = [](Vec3 size, Vec3 offset) {
        return ModelPart{ModelShape::Box, size, offset, {1, 0, 0, 0}, {0.6f, 0.4f, 0.2f, 1}};
    };
    // The order matters, since the tests address pieces by index: 0 body, 1 head, 2 front right
    // leg, 3 front left, 4 back right, 5 back left. Front is +z. Each leg is 0.8 tall and centred
    // at 0.4, so its foot is at y = 0.
    return {part({0.5f, 0.6f, 1.4f}, {0, 1, 0}),
            part({0.3f, 0.3f, 0.4f}, {0, 1.6f, 0.9f}),
            part({0.1f, 0.8f, 0.1f}, {0.2f, 0.4f, 0.5f}),
            part({0.1f, 0.8f, 0.1f}, {-0.2f, 0.4f, 0.5f}),
            part({0.1f, 0.8f, 0.1f}, {0.2f, 0.4f, -0.5f}),
            part({0.1f, 0.8f, 0.1f}, {-0.2f, 0.4f, -0.5f})};
}

// Keeps the order of deerParts, so an index means the same part in both; offset and size swap
// places.
std::vector<render::FigurePiece> deerPieces() {
    std::vector<render::FigurePiece> pieces;
    for (const ModelPart& p : deerParts())
        pieces.push_back({p.offset, p.size});
    return pieces;
}

// The w of 1 makes the matrix's translation count, as it must for a point.
Vec3 moved(const Mat4& m, Vec3 p) {
    return Vec3(m * engine::Vec4(p, 1));
}

TEST(AnimalPose, StateComesFromBoolParametersThenTheStateName) {
    struct Case {
        std::vector<const char*> bools;
        const char* state;
        AnimalState expected;
    };
    // Rows with two bools fix the precedence: Dead beats Run, Run beats Walk and Walk beats Idle.
    // The rows without bools show that a state name need not be exact: "deer_run" still counts as
    // running.
    const Case cases[] = {
        {{}, "", AnimalState::None},
        {{"Walk"}, "", AnimalState::Walk},
        {{"Walk", "Run"}, "", AnimalState::Run},
        {{"Idle", "Walk"}, "", AnimalState::Walk},
        {{"Run", "Die"}, "", AnimalState::Dead},
        {{"Idle"}, "", AnimalState::Idle},
        {{}, "Grazing", AnimalState::Idle},
        {{}, "deer_run", AnimalState::Run},
        {{}, "Death", AnimalState::Dead},
        {{}, "Walk", AnimalState::Walk},
    };
    for (const Case& c : cases) {
        // A fresh Animator for each row keeps bools from leaking into the next one.
        Animator a;
        for (const char* b : c.bools)
            a.setBool(b, true);
        if (*c.state) a.play(c.state);
        EXPECT_EQ(render::animalState(a), c.expected) << c.state;
    }
}

TEST(AnimalPose, WalkingSwingsDiagonalLegsTogetherAndRunningWider) {
    render::AnimalFigure figure(deerPieces());
    render::AnimalPose walk{AnimalState::Walk, 0.15f};
    // The point is the leg's foot at rest, so its z minus 0.5 is how far the swing has carried it.
    Vec3 frontRight = moved(figure.pieceTransform(walk, 2), {0.2f, 0, 0.5f});
    Vec3 backLeft = moved(figure.pieceTransform(walk, 5), {-0.2f, 0, -0.5f});
    Vec3 frontLeft = moved(figure.pieceTransform(walk, 3), {-0.2f, 0, 0.5f});
    EXPECT_GT(std::abs(frontRight.z - 0.5f), 0.1f) << "the foot swings";
    // The back foot rests at z = -0.5, so adding 0.5 gives its displacement, comparable with the
    // front one's.
    EXPECT_NEAR(frontRight.z - 0.5f, backLeft.z + 0.5f, 1e-4f) << "diagonal legs step together";
    EXPECT_NEAR(frontLeft.z - 0.5f, -(frontRight.z - 0.5f), 1e-4f) << "the other pair opposite";
    EXPECT_EQ(figure.pieceTransform(walk, 0), Mat4(1)) << "the body piece itself does not swing";

    render::AnimalPose run{AnimalState::Run, 0.075f}; // the same point of a faster stride
    Vec3 runFoot = moved(figure.pieceTransform(run, 2), {0.2f, 0, 0.5f});
    EXPECT_GT(std::abs(runFoot.z - 0.5f), std::abs(frontRight.z - 0.5f));
    // The origin has no height of its own, so the y that comes out is the bob alone.
    EXPECT_GE(moved(figure.bodyTransform(run), Vec3(0)).y, 0) << "the body bobs up, never down";
}

TEST(AnimalPose, IdlingLowersTheHead) {
    render::AnimalFigure figure(deerPieces());
    render::AnimalPose idle{AnimalState::Idle, 0, 0, 1};
    // This is the head's own centre, 1.6 m up at rest, so the check below demands a drop of more
    // than 0.2 m.
    Vec3 head = moved(figure.pieceTransform(idle, 1), {0, 1.6f, 0.9f});
    EXPECT_LT(head.y, 1.4f);
    EXPECT_EQ(figure.pieceTransform(idle, 2), Mat4(1)) << "legs stand still";
}

TEST(AnimalPose, TheDeadAreTintedAndFallUnlessPhysicsMovesThem) {
    testing_support::TestWorld w;
    engine::SceneObject& deer = w->create("Deer");
    auto& model = deer.add<engine::Model>();
    // With no shape of its own the model contributes just its six parts, which the box count
    // further down relies on.
    model.shape = ModelShape::None;
    model.parts = deerParts();
    auto& animator = deer.add<Animator>();
    animator.setBool("Die", true);

    render::AnimalPoses poses;
    // The fall is timed from the first call that finds the animal dead, so this call must come
    // before the later one: it starts the clock at 10.0 and returns 0.
    render::AnimalPose first = poses.poseOf(animator, 10.0, false);
    render::AnimalPose later =
        poses.poseOf(animator, 10.0 + render::AnimalPoses::kFallSeconds, false);
    EXPECT_EQ(first.fallen, 0);
    EXPECT_EQ(later.fallen, 1);
    render::AnimalFigure figure(deerPieces());
    // The point is the top of the body, 1 + 0.6 / 2 = 1.3 m up while standing.
    Vec3 top = moved(figure.bodyTransform(later), {0, 1.3f, 0});
    EXPECT_LT(top.y, 0.5f) << "lying on its side";
    engine::Color tinted = render::AnimalFigure::tint(later, {0.6f, 0.4f, 0.2f, 1});
    EXPECT_LT(tinted.g, 0.4f);
    // A default pose must leave the colour exactly as given, hence the comparison without
    // tolerance.
    EXPECT_EQ(render::AnimalFigure::tint(render::AnimalPose{}, {0.6f, 0.4f, 0.2f, 1}).g, 0.4f);

    // Added only now, so that the checks above see a dead animal without physics and the draw list
    // below sees a ragdoll.
    auto& body = deer.add<engine::RigidBody>();
    body.isKinematic = false;
    render::SceneDrawList list;
    list.collect(w.world(), poses, Vec3(0, 2, -10), 1000);
    const auto& boxes = list.instances(ModelShape::Box);
    ASSERT_EQ(boxes.size(), 6u);
    // A box's local origin is its centre, so an untouched body part stays at its offset of 1 m
    // although Die is still set.
    EXPECT_NEAR(moved(boxes[0].transform, Vec3(0)).y, 1, 1e-4f)
        << "a ragdoll's fall is left to physics";
    animator.setBool("Die", false);
    poses.prune();
    // The same AnimalPoses reported a complete fall earlier, so a 0 here shows that nothing of it
    // outlives the death.
    EXPECT_EQ(poses.poseOf(animator, 20.0, false).fallen, 0) << "alive again: standing";
}

// The Animator sits on the parent and the models on its children, so the pose has to be worked out
// across objects and then placed by the rig's position.
TEST(AnimalPose, ARigOfSeveralModelsIsPosedAsOneAnimal) {
    testing_support::TestWorld w;
    engine::SceneObject& rig = w->create("Rig");
    rig.setPosition({10, 0, 5});
    rig.add<Animator>().setBool("Idle", true);
    auto box = [&](const char* name, Vec3 at, Vec3 size) {
        engine::SceneObject& o = w->create(name, &rig);
        // Positions are relative to the rig, which itself stands at (10, 0, 5).
        o.setLocalPosition(at);
        auto& m = o.add<engine::Model>();
        m.size = size;
        return &o;
    };
    box("Body", {0, 1.2f, 0}, {0.5f, 0.7f, 1.5f});
    box("Head", {0, 1.95f, 1.02f}, {0.36f, 0.45f, 0.5f});
    box("Leg", {0.2f, 0.4f, 0.6f}, {0.15f, 0.8f, 0.15f});

    render::AnimalPoses poses;
    render::SceneDrawList list;
    list.collect(w.world(), poses, Vec3(0, 2, -10), 1000);
    // The indices below follow the order in which the boxes were created: body, head, leg.
    const auto& boxes = list.instances(ModelShape::Box);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NEAR(moved(boxes[0].transform, Vec3(0)).y, 1.2f, 1e-4f) << "the body stays";
    EXPECT_LT(moved(boxes[1].transform, Vec3(0)).y, 1.6f) << "the head of another model grazes";
    // The leg's local x of 0.2 plus the rig's 10 gives 10.2.
    EXPECT_NEAR(moved(boxes[2].transform, Vec3(0)).x, 10.2f, 1e-4f) << "placed in the world";
}

} // namespace
