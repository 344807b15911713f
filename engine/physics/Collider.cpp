/*
 * Registers a collider with the physics system while it is enabled and answers queries from its
 * body there. The null checks let one that was never added be disabled or destroyed.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Bounds Collider::bounds() const {
    // The sync may bring a waiting collider in, so it runs before inWorld() is asked.
    if (link_.physics) link_.physics->syncTransforms();
    if (!inWorld()) {
        const Vec3 at = object().position();
        return {at, at};
    }
    return link_.physics->bodies().bounds(link_.body);
}

RigidBody* Collider::attachedRigidBody() const {
    // A disabled body does not end the search; one further up can still match.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (RigidBody* body = o->get<RigidBody>(); body && body->enabled()) return body;
    return nullptr;
}

void Collider::onEnable() {
    world().system<Physics>().add(*this);
}

void Collider::onDisable() {
    if (link_.physics) link_.physics->remove(*this);
}

Collider::~Collider() {
    if (link_.physics) link_.physics->remove(*this);
}

Vec3 hierarchyScale(const SceneObject& object) {
    Vec3 scale{1};
    for (const SceneObject* o = &object; o; o = o->parent())
        scale *= glm::abs(o->localScale());
    return scale;
}

} // namespace engine
