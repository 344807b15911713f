/*
 * Finds the object for a target given by name or tag. A name wins if both are set; a tag picks the
 * object nearest to the active camera, or to the world origin without one, and gives null when no
 * object has it.
 */
#include "app/runner/NamedTargets.h"

#include "engine/core/World.h"
#include "engine/graphics/Camera.h"

#include <limits>

namespace runner {

bool isNamedTarget(const Target& t) {
    return !t.tag.empty() || !t.name.empty();
}

engine::SceneObject* resolveNamedTarget(engine::World& world, const Target& t) {
    if (!t.name.empty()) return world.findByName(t.name);
    engine::Camera* camera = engine::Camera::active(world);
    engine::Vec3 from = camera ? camera->object().position() : engine::Vec3(0);
    engine::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::SceneObject* o : world.findAllWithTag(t.tag)) {
        engine::Vec3 d = o->position() - from;
        // Squared distances give the same order without a root; on a tie the earlier object stays.
        float d2 = glm::dot(d, d);
        if (d2 < best) {
            best = d2;
            nearest = o;
        }
    }
    return nearest;
}

} // namespace runner
