/*
 * Checks a shape description and builds the matching Bullet shape, along with what its user must
 * keep or correct for. makeShape picks the maker by the type the variant holds, and each maker
 * tests its sizes before Bullet sees them. Planes and height fields are marked as not convex,
 * which rules them out for moving bodies.
 */
#include "engine/physics/BodyShapes.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::physics_detail {
namespace {

void requirePositive(float value, const char* what) {
    // Negating the comparison also catches NaN, which compares false with everything; infinity
    // needs the second test.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(std::string("physics: ") + what + " must be positive");
}

ShapeParts makeBox(const BoxShape& box) {
    for (int axis = 0; axis < 3; ++axis)
        requirePositive(box.halfExtents[axis], "box half extent");
    return {std::make_unique<btBoxShape>(bullet::toBt(box.halfExtents)), {}, {}, true};
}

ShapeParts makeSphere(const SphereShape& sphere) {
    requirePositive(sphere.radius, "sphere radius");
    return {std::make_unique<btSphereShape>(sphere.radius), {}, {}, true};
}

ShapeParts makeCapsule(const CapsuleShape& capsule) {
    requirePositive(capsule.radius, "capsule radius");
    requirePositive(capsule.height, "capsule height");
    // Bullet's height is the straight part between the two caps.
    const float straight = std::max(0.0f, capsule.height - 2.0f * capsule.radius);
    // Radius 0.5 and height 2 give a straight part of 1. A height of 0.8 gives 0, leaving a sphere
    // 1 unit high, taller than asked.
    return {std::make_unique<btCapsuleShape>(capsule.radius, straight), {}, {}, true};
}

ShapeParts makePlane(const PlaneShape& plane) {
    const float length = glm::length(plane.normal);
    // Stops a zero normal before the division; any other length is accepted and normalized.
    requirePositive(length, "plane normal length");
    return {std::make_unique<btStaticPlaneShape>(bullet::toBt(plane.normal / length), 0.0f),
            {},
            {},
            false};
}

// The origin is half the grid's extent: 5 columns at spacing 2 span 8 units, so its x is 4, and
// heights from 1 to 5 make its y 3.
ShapeParts makeHeightField(const HeightFieldShape& field) {
    if (field.columns < 2 || field.rows < 2)
        throw std::invalid_argument("physics: a height field needs at least 2 x 2 samples");
    // The cast comes first so that the product is not computed in int, where a large grid could
    // overflow.
    if (field.heights.size() != static_cast<std::size_t>(field.columns) * field.rows)
        throw std::invalid_argument("physics: height field samples do not fill its grid");
    requirePositive(field.spacing.x, "height field spacing");
    requirePositive(field.spacing.y, "height field spacing");
    // This must precede minmax_element, whose ordering a NaN would break.
    if (!std::all_of(field.heights.begin(), field.heights.end(),
                     [](float h) { return std::isfinite(h); }))
        throw std::invalid_argument("physics: height field samples must be finite");

    ShapeParts parts;
    // The shape has to point at this copy, not at the caller's samples. Moving ShapeParts hands
    // over the vector's buffer, so the pointer stays valid, but resizing heights could break it.
    parts.heights = field.heights;
    parts.convex = false;
    const auto [low, high] = std::minmax_element(parts.heights.begin(), parts.heights.end());
    // The 1 makes Y the up axis; false leaves the diagonals of the grid's quads unflipped.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(
        field.columns, field.rows, parts.heights.data(), *low, *high, 1, false);
    shape->setLocalScaling(btVector3(field.spacing.x, 1.0f, field.spacing.y));
    shape->buildAccelerator();
    // Bullet centres the field on its bounding box; our grid starts at the body's position.
    parts.origin = {0.5f * field.spacing.x * static_cast<float>(field.columns - 1),
                    0.5f * (*low + *high),
                    0.5f * field.spacing.y * static_cast<float>(field.rows - 1)};
    parts.shape = std::move(shape);
    return parts;
}

} // namespace

ShapeParts makeShape(const BodyShape& shape) {
    return std::visit(
        [](const auto& s) -> ShapeParts {
            using S = std::decay_t<decltype(s)>;
            // The last branch takes whatever is left, so a new kind of shape needs its own branch
            // before it.
            if constexpr (std::is_same_v<S, BoxShape>)
                return makeBox(s);
            else if constexpr (std::is_same_v<S, SphereShape>)
                return makeSphere(s);
            else if constexpr (std::is_same_v<S, CapsuleShape>)
                return makeCapsule(s);
            else if constexpr (std::is_same_v<S, PlaneShape>)
                return makePlane(s);
            else
                return makeHeightField(s);
        },
        shape);
}

} // namespace engine::physics_detail
