/*
 * Enabling, disabling and kinematic switches all end in refreshColliders, which has Physics update
 * the motion of each collider found. Velocity is read and written through the first solid, movable
 * collider on the body's own object.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace engine {

RigidBody::~RigidBody() {
    if (registration_.physics) registration_.physics->remove(*this);
}

namespace {
// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (0,
// 3, 0), the point (1, 0, 0) becomes (2, 3, 0).
Mat4 inParent(const SceneObject& o) {
    return glm::translate(Mat4(1), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
           glm::scale(Mat4(1), o.localScale());
}
} // namespace

void RigidBody::setKinematic(bool kinematic) {
    // The rest pose is taken on leaving the kinematic state, or the first time, before the
    // colliders are refreshed. Repeating setKinematic(false) keeps it, as simulation may have
    // moved the object since.
    if (!kinematic && (registration_.appliedKinematic || !rest_.known)) {
        rest_.known = true;
        rest_.inParent = inParent(object());
    }
    isKinematic = kinematic;
    registration_.appliedKinematic = kinematic;
    refreshColliders();
}

Collider* RigidBody::bodyCollider() const {
    for (auto& c : object().components())
        if (auto* collider = dynamic_cast<Collider*>(c.get());
            collider && !collider->isTrigger && collider->canMove())
            return collider;
    return nullptr;
}

Mat4 RigidBody::restInParent() const {
    return rest_.known ? rest_.inParent : inParent(object());
}

Vec3 RigidBody::velocity() const {
    Collider* collider = bodyCollider();
    if (!collider || !collider->inWorld()) return Vec3(0);
    return world().system<Physics>().velocity(*collider);
}

// Without a collider in the world the velocity is dropped, not kept for later.
void RigidBody::setVelocity(Vec3 velocity) {
    if (Collider* collider = bodyCollider(); collider && collider->inWorld())
        world().system<Physics>().setVelocity(*collider, velocity);
}

void RigidBody::onEnable() {
    world().system<Physics>().add(*this);
    refreshColliders();
}

void RigidBody::onDisable() {
    // Removal comes first, so the colliders are refreshed with this body already taken out of
    // Physics.
    if (registration_.physics) registration_.physics->remove(*this);
    refreshColliders();
}

// Every collider this body may move, its own object's and its children's, takes up its motion.
void RigidBody::refreshColliders() {
    if (!object_) return;
    std::vector<Collider*> colliders;
    object().getAllInChildren(colliders);
    Physics& physics = world().system<Physics>();
    for (Collider* collider : colliders)
        physics.refreshMotion(*collider);
}

} // namespace engine
