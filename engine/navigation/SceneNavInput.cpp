/*
 * Turns the colliders of one scene into the input of a navigation mesh build. Height fields and
 * planes become walkable triangles; boxes, spheres and capsules become obstacles unless they can
 * move. Each collider is filtered, placed in world space, then handled by the kind of shape it
 * reports. The first ground that cannot be used ends the gathering with an error, leaving the
 * input partly filled.
 */
#include "engine/navigation/SceneNavInput.h"

#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <stdexcept>
#include <variant>

namespace engine {
namespace {

struct Placement {
    Vec3 centre; // of the shape, world space
    Quat rotation;
};

// Live now, or once the wake under way reaches it: a scene may ask for its mesh from the awake
// of its first object, before the rest of it is switched on.
bool willBeLive(const Collider& collider) {
    if (!collider.enabled() || collider.object().destroyed()) return false;
    for (const SceneObject* o = &collider.object(); o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

// Walks the objects rather than the world's lookups, which leave out a scene still loading.
std::vector<const Collider*> collidersOf(const World& world, int scene) {
    std::vector<const Collider*> colliders;
    for (const auto& object : world.objects()) {
        if (object->scene() != scene || object->destroyed()) continue;
        for (const auto& component : object->components())
            if (const auto* collider = dynamic_cast<const Collider*>(component.get()))
                colliders.push_back(collider);
    }
    return colliders;
}

bool moves(const SceneObject& object) {
    return object.getInParent<NavAgent>() || object.getInParent<RigidBody>();
}

// The plane over the bounds' rectangle; a plane that does not face upward is no ground.
void addPlane(const Placement& at, Vec3 boundsMin, Vec3 boundsMax, NavGeometry& walkable) {
    const Vec3 normal = at.rotation * kUp;
    // Also keeps the division below away from zero: a vertical plane has no single height at a
    // given x and z.
    if (normal.y < 1e-3f) return;
    // Solves the plane's equation for y. With normal (0.6, 0.8, 0), a point 4 units along x from
    // the centre lies 0.6 * 4 / 0.8 = 3 units below it.
    const auto heightAt = [&](float x, float z) {
        return at.centre.y -
               (normal.x * (x - at.centre.x) + normal.z * (z - at.centre.z)) / normal.y;
    };
    // Earlier grounds already fill the list, so the new indices start after their vertices.
    const int first = int(walkable.vertices.size());
    for (const float z : {boundsMin.z, boundsMax.z})
        for (const float x : {boundsMin.x, boundsMax.x})
            walkable.vertices.push_back({x, heightAt(x, z), z});
    // Corners 0 and 1 lie at the lower z, 2 and 3 at the upper, x rising within each pair. In this
    // order both triangles face up, as Recast's slope test needs.
    for (const int i : {0, 2, 1, 1, 2, 3})
        walkable.indices.push_back(first + i);
}

void addHeightField(const HeightFieldShape& field, const Placement& at, NavGeometry& walkable) {
    // Built at the origin with spacing 1, so that x and z can be stretched separately. With
    // spacing (0.5, 2) a vertex at (2, h, 3) becomes (1, h, 6), and only then is it rotated and
    // moved.
    NavGeometry grid =
        NavGeometry::heightField(Vec3(0), 1, field.columns, field.rows, field.heights);
    for (Vec3& v : grid.vertices)
        v = at.centre + at.rotation * Vec3(v.x * field.spacing.x, v.y, v.z * field.spacing.y);
    walkable.append(grid);
}

NavObstacle uprightOrBox(const Placement& at, float radius, float halfHeight) {
    // The limit is a lean of about 8 degrees. Beyond it, or upside down, the capsule is replaced
    // by the rotated box that encloses it.
    const bool upright = (at.rotation * kUp).y > 0.99f;
    return upright ? NavObstacle::cylinder(at.centre, radius, halfHeight)
                   : NavObstacle::box(at.centre, at.rotation, {radius, halfHeight, radius});
}

} // namespace

SceneNavInput gatherSceneNavInput(const World& world, int scene, glm::vec3 boundsMin,
                                  glm::vec3 boundsMax) {
    SceneNavInput input;
    // Equal or reversed bounds count as not given; their y plays no part.
    const bool hasArea = boundsMax.x > boundsMin.x && boundsMax.z > boundsMin.z;
    for (const Collider* collider : collidersOf(world, scene)) {
        const SceneObject& object = collider->object();
        if (collider->isTrigger || !willBeLive(*collider)) continue;
        const Vec3 scale = hierarchyScale(object);
        const Quat rotation = object.rotation();
        // The offset is scaled before it is rotated, as the scale works along the object's own
        // axes. An offset of (0, 1, 0) at scale 2, turned 90 degrees about z, puts the centre 2
        // units along -x.
        const Placement at{object.position() + rotation * (collider->center * scale), rotation};
        const BodyShape shape = collider->shape(scale);
        if (const auto* field = std::get_if<HeightFieldShape>(&shape)) {
            try {
                addHeightField(*field, at, input.walkable);
            } catch (const std::invalid_argument& error) {
                input.error = "the ground on '" + object.path() + "': " + error.what();
                return input;
            }
        } else if (std::holds_alternative<PlaneShape>(shape)) {
            if (!hasArea) {
                input.error = "the ground plane on '" + object.path() +
                              "' is endless: give the surface boundsMin and boundsMax";
                return input;
            }
            addPlane(at, boundsMin, boundsMax, input.walkable);
        } else if (!moves(object)) {
            // Ground was handled above, so a height field or plane stays walkable even under a
            // rigid body.
            if (const auto* box = std::get_if<BoxShape>(&shape))
                input.obstacles.push_back(NavObstacle::box(at.centre, rotation, box->halfExtents));
            else if (const auto* sphere = std::get_if<SphereShape>(&shape))
                input.obstacles.push_back(
                    NavObstacle::cylinder(at.centre, sphere->radius, sphere->radius));
            else if (const auto* capsule = std::get_if<CapsuleShape>(&shape))
                input.obstacles.push_back(uprightOrBox(at, capsule->radius, capsule->height / 2));
        }
    }
    return input;
}

} // namespace engine
