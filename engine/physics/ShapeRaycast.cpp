/*
 * Answers a ray query against one collision object by picking a solver from its shape type. For a
 * box, sphere or capsule, the ray is carried into the shape's frame, moved close to it, solved
 * there, and the result carried back to world space. Planes are solved directly in world space,
 * and other shapes go to Bullet as a finite segment. The local solvers report a miss as an
 * infinite distance, which becomes an empty optional only at the end.
 */
#include "engine/physics/ShapeRaycast.h"

#include "engine/physics/BulletMath.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// Infinity loses every less-than comparison, so a miss never displaces a real hit.
constexpr float kNoHit = std::numeric_limits<float>::infinity();

// A ray in the shape's own frame, the shape centred on the origin.
struct LocalRay {
    glm::vec3 origin;
    // Unit length. Rotation into the frame keeps it so, hence distances along it are also world
    // distances.
    glm::vec3 direction;
};

struct LocalHit {
    float distance = kNoHit;
    glm::vec3 normal{0.0f};
};

// Cuts the ray by the three pairs of faces: it is inside the box from the latest entry to the
// earliest exit. With half 1, origin x = -3 and direction +X, the X pair gives 2 and 4, so it
// enters at 2 with normal -X.
LocalHit enterBox(glm::vec3 half, const LocalRay& ray) {
    float enter = -kNoHit;
    float leave = kNoHit;
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, otherwise the pair sets no limit. Skipping it also avoids dividing by almost zero.
        if (std::abs(d) < 1e-12f) {
            if (std::abs(o) > half[axis]) return {};
            continue;
        }
        const float t1 = (-half[axis] - o) / d;
        const float t2 = (half[axis] - o) / d;
        if (std::min(t1, t2) > enter) {
            enter = std::min(t1, t2);
            enterAxis = axis;
        }
        leave = std::min(leave, std::max(t1, t2));
        if (enter > leave) return {};
    }
    // Entering behind the origin means it starts inside, or the box lies behind it.
    if (enter < 0.0f) return {};
    LocalHit hit{enter};
    // The face entered last is the one struck, and its normal points against the ray.
    hit.normal[enterAxis] = ray.direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return hit;
}

// Relies on a unit direction. With the centre 5 along the ray and 0.6 off it, radius 1 gives a
// half chord of sqrt(1 - 0.36) = 0.8 and an entry at 4.2.
LocalHit enterSphere(glm::vec3 centre, float radius, const LocalRay& ray) {
    const glm::vec3 toCentre = centre - ray.origin;
    const float along = glm::dot(toCentre, ray.direction);
    const glm::vec3 miss =
        toCentre - along * ray.direction; // centre seen from the ray's closest point
    const float halfChord2 = radius * radius - glm::dot(miss, miss);
    if (halfChord2 < 0.0f) return {};
    const float enter = along - std::sqrt(halfChord2);
    if (enter < 0.0f) return {};
    return {enter, (ray.origin + enter * ray.direction - centre) / radius};
}

// Bullet's capsule as we build it: along Y, halfHeight being the straight part's half.
LocalHit enterCapsule(float radius, float halfHeight, const LocalRay& ray) {
    const glm::vec3 o = ray.origin;
    const glm::vec3 d = ray.direction;
    // Compares the start with the nearest point of the core segment. Without this test, a ray
    // starting in the middle and running along Y would hit a cap's sphere from within the capsule.
    const glm::vec3 onAxis{0.0f, std::clamp(o.y, -halfHeight, halfHeight), 0.0f};
    if (glm::dot(o - onAxis, o - onAxis) < radius * radius) return {};

    // The union's first entry is the earliest of the side's and the two caps'.
    LocalHit best;
    // Near zero when the ray runs along Y; then it can enter only through a cap, and the division
    // by a is skipped.
    const float a = d.x * d.x + d.z * d.z;
    if (a > 1e-12f) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            // The smaller root is where the ray goes into the endless cylinder. b is half the
            // usual linear coefficient, so the factors 2 and 4 drop out.
            const float enter = (-b - std::sqrt(discriminant)) / a;
            const glm::vec3 point = o + enter * d;
            // An entry beyond the straight part is not on the capsule's side; the caps decide it.
            if (enter >= 0.0f && std::abs(point.y) <= halfHeight)
                best = {enter, glm::vec3(point.x, 0.0f, point.z) / radius};
        }
    }
    // Whole spheres will do for the caps: their inner halves lie within the capsule, so a ray
    // reaching one from outside has already entered elsewhere, at a shorter distance.
    for (const float cap : {halfHeight, -halfHeight}) {
        const LocalHit hit = enterSphere({0.0f, cap, 0.0f}, radius, ray);
        if (hit.distance < best.distance) best = hit;
    }
    return best;
}

// Radius of a sphere about the shape's centre that encloses it. A box takes its half diagonal, so
// half extents 3, 4, 12 give 13; a capsule of radius 0.5 and half height 1 gives 1.5.
float boundingRadius(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        return static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().length();
    case SPHERE_SHAPE_PROXYTYPE:
        return static_cast<const btSphereShape&>(shape).getRadius();
    default: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        return capsule.getRadius() + capsule.getHalfHeight();
    }
    }
}

LocalHit enterConvex(const btCollisionShape& shape, const LocalRay& ray) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        return enterBox(
            bullet::toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()), ray);
    case SPHERE_SHAPE_PROXYTYPE:
        return enterSphere({}, static_cast<const btSphereShape&>(shape).getRadius(), ray);
    default: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        return enterCapsule(capsule.getRadius(), capsule.getHalfHeight(), ray);
    }
    }
}

std::optional<ShapeHit> hitConvex(const btCollisionObject& object, glm::vec3 origin,
                                  glm::vec3 direction, float maxDistance) {
    const btTransform& transform = object.getWorldTransform();
    const btMatrix3x3& basis = transform.getBasis();
    const glm::vec3 toLocal = origin - bullet::toGlm(transform.getOrigin());
    // Bullet's vector * matrix multiplies by the transpose, which for a rotation is the inverse,
    // so this turns world into local.
    LocalRay ray{bullet::toGlm(bullet::toBt(toLocal) * basis),
                 bullet::toGlm(bullet::toBt(direction) * basis)};
    // Solve from a start just short of the shape: far origins would otherwise lose the
    // shape's size in float rounding.
    const float skip = std::max(0.0f, -glm::dot(ray.origin, ray.direction) -
                                          2.0f * boundingRadius(*object.getCollisionShape()));
    // The dot product gives the distance to the point nearest the centre. From 1000 away with
    // bounding radius 1, skip is 998; the surface cannot begin before 999, so no entry is jumped
    // over.
    ray.origin += skip * ray.direction;
    const LocalHit hit = enterConvex(*object.getCollisionShape(), ray);
    const float distance = skip + hit.distance;
    // A miss carries infinity, which fails against any finite maxDistance. The negated form turns
    // NaN away too.
    if (!(distance <= maxDistance)) return std::nullopt;
    return ShapeHit{distance, bullet::toGlm(basis * bullet::toBt(hit.normal))};
}

std::optional<ShapeHit> hitPlane(const btCollisionObject& object, glm::vec3 origin,
                                 glm::vec3 direction, float maxDistance) {
    const auto& plane = static_cast<const btStaticPlaneShape&>(*object.getCollisionShape());
    const btTransform& transform = object.getWorldTransform();
    const glm::vec3 normal = bullet::toGlm(transform.getBasis() * plane.getPlaneNormal());
    const glm::vec3 onPlane =
        bullet::toGlm(transform.getOrigin()) + normal * plane.getPlaneConstant();
    // Height above the plane, and below it the height gained per metre of ray. At height 2 with
    // approach -0.5 the hit is at 4. A ray that is parallel or climbing never arrives, and
    // refusing it keeps the divisor from being zero.
    const float height = glm::dot(normal, origin - onPlane);
    const float approach = glm::dot(normal, direction);
    // Below the ground is inside it.
    if (height <= 0.0f || approach >= 0.0f) return std::nullopt;
    const float distance = -height / approach;
    if (distance > maxDistance) return std::nullopt;
    return ShapeHit{distance, normal};
}

std::optional<ShapeHit> hitWithBullet(btCollisionObject& object, glm::vec3 origin,
                                      glm::vec3 direction, float maxDistance) {
    const btVector3 from = bullet::toBt(origin);
    // Bullet takes a segment and returns a fraction of it, so maxDistance must be finite here; a
    // fraction of 0.25 over 40 metres is 10.
    const btVector3 to = bullet::toBt(origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    btTransform fromTransform = btTransform::getIdentity();
    btTransform toTransform = btTransform::getIdentity();
    fromTransform.setOrigin(from);
    toTransform.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, &object, object.getCollisionShape(),
                                    object.getWorldTransform(), closest);
    if (!closest.hasHit()) return std::nullopt;
    return ShapeHit{closest.m_closestHitFraction * maxDistance,
                    glm::normalize(bullet::toGlm(closest.m_hitNormalWorld))};
}

} // namespace

std::optional<ShapeHit> raycastShape(btCollisionObject& object, glm::vec3 origin,
                                     glm::vec3 direction, float maxDistance) {
    // The convex cases must match the switches in boundingRadius and enterConvex, whose default
    // branches cast to a capsule without checking.
    switch (object.getCollisionShape()->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
        return hitConvex(object, origin, direction, maxDistance);
    case STATIC_PLANE_PROXYTYPE:
        return hitPlane(object, origin, direction, maxDistance);
    default:
        return hitWithBullet(object, origin, direction, maxDistance);
    }
}

} // namespace engine::physics_detail
