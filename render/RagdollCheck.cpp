/*
 * Gathers the rigid bodies of an animal and its children and stops at the first one physics can
 * move.
 */
#include "render/RagdollCheck.h"

#include "engine/physics/RigidBody.h"

namespace render {

bool isRagdoll(const engine::SceneObject& animal) {
    std::vector<engine::RigidBody*> bodies;
    animal.getAllInChildren(bodies);
    for (const engine::RigidBody* b : bodies)
        if (b->enabled() && !b->isKinematic && b->object().activeInHierarchy()) return true;
    return false;
}

} // namespace render
