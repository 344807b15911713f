// A dead prey animal drawn from its ragdoll: shot on a slope, the model goes where its bodies
// go, every bone kept on its body as it lay in the standing animal, down to where they rest.
#include "engine/graphics/ModelLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/sniper/DeerEnemyAI.h"
#include "render/models/SkinnedDrawList.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using engine::Vec4;

// A bank sloping 25 degrees, and the level director the prey reports its death to.
constexpr const char* kSlope = R"({"objects": [
  {"name": "Bank", "transform": {"position": [0, -1, 0], "rotation": [0, 0, 25]},
   "components": [{"class": "BoxCollider", "fields": {"size": [60, 2, 60]}}]},
  {"name": "GameManager", "components": [{"class": "DeerGameManager",
   "fields": {"AnimalsInfo": [{"Name": "Empty", "AnimalCount": 0}]}}]}
]})";

TEST(RagdollPose, AShotDeerIsDrawnWhereItsBodiesFallDownTheSlope) {
    testing_support::TestWorld t;
    t->setPrefs(engine::PreferenceStore::inMemory());
    t.loadSceneJson(kSlope);
    // The bank's top face: its normal points downhill, away from the slope.
    const engine::SceneObject& bank = *t->findByName("Bank");
    const Vec3 up = bank.localToWorld() * Vec4(0, 1, 0, 0);
    const Vec3 top = bank.position() + up;
    auto groundAt = [&](Vec3 p) {
        return top.y - (up.x * (p.x - top.x) + up.z * (p.z - top.z)) / up.y;
    };
    const Vec3 downhill = glm::normalize(Vec3(up.x, 0, up.z));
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
    // It has slid or rolled down the bank, and lies low on it.
    EXPECT_GT(glm::dot(body.position() - start, downhill), 0.3f) << "it did not go down the slope";
    EXPECT_LT(boneAt("Body").y - groundAt(boneAt("Body")), 0.7f) << "it does not lie on the ground";
}

} // namespace
