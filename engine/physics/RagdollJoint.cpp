/*
 * Each late update compares the two bodies simulated now with the pair and joint id kept in link_,
 * and joins them afresh when either has changed or the joint has ended. onDisable is the single
 * way a link is dropped, so lateUpdate calls it too, before any new joint is made.
 */
#include "engine/physics/RagdollJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {
// The product 1.2 × 0.5 = 0.6 holds a resting body on slopes up to about 31 degrees, whose tangent
// is 0.6.
constexpr float kGrip = 1.2f; // Bullet's friction, multiplied by the ground's (0.5)
} // namespace

Collider* simulatedCollider(const SceneObject& object) {
    const auto* body = object.get<RigidBody>();
    if (!body || !body->enabled() || !object.activeInHierarchy()) return nullptr;
    Collider* collider = body->bodyCollider();
    return collider && collider->inWorld() && collider->motion() == Motion::Dynamic ? collider
                                                                                    : nullptr;
}

// A stored id can outlast its joint, which ends when either body is removed or disabled, so the
// physics world is asked too.
bool RagdollJoint::joined() const {
    auto* physics = world().findSystem<Physics>();
    return link_.joint && physics && physics->bodies().hasJoint(link_.joint);
}

// After the physics step, so that bodies made dynamic this frame are in the world.
void RagdollJoint::lateUpdate() {
    Collider* self = simulatedCollider(object());
    Collider* other = connectedBody ? simulatedCollider(*connectedBody) : nullptr;
    if (!self || !other) {
        onDisable();
        return;
    }
    // An intact joint must be kept: the limits are measured from the pose at its making, so
    // rejoining every frame would let the bones drift past them.
    if (joined() && link_.self == self->bodyId() && link_.other == other->bodyId()) return;
    onDisable();
    const Mat4 frame = object().localToWorld();
    JointDesc desc;
    // With w = 1 the point takes the object's translation, with w = 0 the direction does not: at
    // (0, 2, 0), unrotated and unscaled, anchor (0, 1, 0) gives pivot (0, 3, 0).
    desc.pivot = Vec3(frame * Vec4(anchor, 1));
    desc.axis = Vec3(frame * Vec4(axis, 0));
    desc.swing = glm::radians(swingLimit);
    desc.twist = glm::radians(twistLimit);
    link_.self = self->bodyId();
    link_.other = other->bodyId();
    PhysicsWorld& bodies = world().system<Physics>().bodies();
    // This object's body goes second because the limits apply to B's turning.
    link_.joint = bodies.addJoint(link_.other, link_.self, desc);
    // A limp body grips the ground it lies on rather than sliding down every slope.
    for (BodyId id : {link_.self, link_.other})
        bodies.bulletBody(id).setFriction(kGrip);
}

void RagdollJoint::onDisable() {
    if (!link_.joint) return;
    // Either body may have gone first, ending the joint with it.
    if (auto* physics = world().findSystem<Physics>()) physics->bodies().removeJoint(link_.joint);
    // Reset comes last, since removeJoint needs the id.
    link_.reset();
}

const bool ragdollJointRegistered = reflect<RagdollJoint>("RagdollJoint")
                                        .field("connectedBody", &RagdollJoint::connectedBody)
                                        .field("anchor", &RagdollJoint::anchor)
                                        .field("axis", &RagdollJoint::axis)
                                        .field("swingLimit", &RagdollJoint::swingLimit)
                                        .field("twistLimit", &RagdollJoint::twistLimit)
                                        .done();

} // namespace engine
