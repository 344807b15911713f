// A dead prey animal drawn from its ragdoll: shot on a slope, the model goes where its bodies
// go, every bone kept on its body as it lay in the standing animal, to where they come to rest,
// and its health bar floats above it there.
#include "engine/graphics/Camera.h"
#include "engine/graphics/ModelLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/sniper/DeerEnemyAI.h"
#include "render/SceneDrawList.h"
#include "render/UiDrawList.h"
#include "render/healthbar/HealthBars.h"
#include "render/models/SkinnedDrawList.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using engine::Vec4;

// A bank sloping 25 degrees, and the level director the prey reports its death to.
constexpr const char* kSlope = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 3, -15]},
   "components": [{"class": "Camera", "fields": {"fieldOfView": 60}}]},
  {"name": "Bank", "transform": {"position": [0, -1, 0], "rotation": [0, 0, 25]},
   "components": [{"class": "BoxCollider", "fields": {"size": [60, 2, 60]}}]},
  {"name": "GameManager", "components": [{"class": "DeerGameManager",
   "fields": {"AnimalsInfo": [{"Name": "Empty", "AnimalCount": 0}]}}]}
]})";

TEST(RagdollPose, AShotDeerIsDrawnWhereItsBodiesComeToRestOnTheSlope) {
    testing_support::TestWorld t;
    t->setPrefs(engine::PreferenceStore::inMemory());
    t.loadSceneJson(kSlope);
    // The bank's top face.
    const engine::SceneObject& bank = *t->findByName("Bank");
    const Vec3 up = bank.localToWorld() * Vec4(0, 1, 0, 0);
    const Vec3 top = bank.position() + up;
    auto groundAt = [&](Vec3 p) {
        return top.y - (up.x * (p.x - top.x) + up.z * (p.z - top.z)) / up.y;
    };
    engine::SceneObject* kind = t->system<engine::Scenes>().findTemplate("SniperDeer");
    ASSERT_NE(kind, nullptr);
    const Vec3 start(0, groundAt(Vec3(0)), 0);
    auto& deer = *t->instantiate(*kind, start).get<game::DeerEnemyAI>();
    engine::ModelHandle model = t->system<engine::ModelLibrary>().find("Deer");
    render::models::SkinnedDrawList drawn;
    const render::models::LodView view;
    // Where the drawn model has the head of `bone` now.
    auto boneAt = [&](const char* bone) {
        drawn.collect(t.world(), view);
        const render::models::SkinnedInstance& deerDrawn = drawn.instances().at(0);
        std::size_t i = std::size_t(model->boneIndex(bone));
        return Vec3(deerDrawn.transform * drawn.bones()[deerDrawn.firstBone + i] *
                    Vec4(model->bones[i].head, 1));
    };
    t.step();
    EXPECT_NEAR(boneAt("Body").y - start.y, model->bones[0].head.y, 0.01f)
        << "standing, as animated";

    deer.Damage(10, 1);
    for (int frame = 0; frame < 240; ++frame) {
        t.step();
        drawn.collect(t.world(), view);
    }
    engine::SceneObject& rig = *deer.object().find("Rig");
    // Each jointed bone's head is drawn at its joint, the body's where its body lies.
    std::vector<engine::RagdollJoint*> joints;
    rig.getAllInChildren(joints);
    ASSERT_EQ(joints.size(), 5u);
    for (const engine::RagdollJoint* joint : joints) {
        SCOPED_TRACE(joint->object().name());
        Vec3 anchor = joint->object().localToWorld() * Vec4(joint->anchor, 1);
        EXPECT_LT(glm::distance(boneAt(joint->object().name().c_str()), anchor), 0.02f);
    }
    const engine::SceneObject& body = *rig.find("Body");
    const Vec3 bodyHead = body.localToWorld() *
                          glm::inverse(body.get<engine::RigidBody>()->restInParent()) *
                          Vec4(model->bones[0].head, 1);
    EXPECT_LT(glm::distance(boneAt("Body"), bodyHead), 0.01f);
    // It lies low on the bank, at rest: limp, it grips the slope rather than sliding down it.
    EXPECT_LT(boneAt("Body").y - groundAt(boneAt("Body")), 0.7f) << "it does not lie on the ground";
    EXPECT_LT(glm::length(body.get<engine::RigidBody>()->velocity()), 0.05f) << "still sliding";

    // Its health bar floats just above where it lies.
    auto& camera = *engine::Camera::active(t.world());
    render::SceneDrawList scene;
    scene.collect(t.world(), camera.object().position(), camera.farClip);
    const engine::Vec2 canvas{1920, 1080};
    render::UiDrawList ui;
    render::addHealthBars(t.world(), camera, scene, canvas, ui);
    ASSERT_EQ(ui.items().size(), 3u) << "one bar: frame, track and fill";
    const engine::Vec2 bar = ui.items()[0].rect.center();
    const Vec3 lying = camera.worldToViewport(boneAt("Body"));
    EXPECT_NEAR(bar.x, lying.x * canvas.x, 60);
    EXPECT_GT(bar.y, lying.y * canvas.y);
    EXPECT_LT(bar.y, camera.worldToViewport(boneAt("Body") + Vec3(0, 1.5f, 0)).y * canvas.y);
}

} // namespace
