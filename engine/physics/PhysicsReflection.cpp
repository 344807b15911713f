// The physics components' registration. One file, because each collider names Collider as its
// base, which must be registered first.
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace engine {
namespace {

// Passes a plane at once: with no heights, whatever resolution and size hold is never looked at.
// For a height field it throws FieldError at the first rule broken, sample count before size.
void checkGround(const GroundCollider& ground) {
    if (!ground.isHeightField()) return;
    // Widened before multiplying, so a large resolution does not overflow int. A negative one
    // wraps to a huge value here, but the test for less than 2 refuses it.
    const auto samples = static_cast<std::size_t>(ground.resolution) * ground.resolution;
    // Two samples a side is the least that has spacing, since shape() divides by resolution - 1. A
    // resolution of 3 needs exactly 9 heights.
    if (ground.resolution < 2 || ground.heights.size() != samples)
        throw FieldError("heights: a height field needs resolution x resolution samples (" +
                         std::to_string(ground.resolution) + " x " +
                         std::to_string(ground.resolution) + "), not " +
                         std::to_string(ground.heights.size()));
    // Written as negated comparisons so that NaN is refused along with zero and negatives. size.y
    // is the extent along Z.
    if (!(ground.size.x > 0) || !(ground.size.y > 0))
        throw FieldError("size: a height field needs a positive size along X and Z");
}

// Initialising this constant runs the registrations. && evaluates left to right, which puts
// Collider ahead of the types naming it as base; a false done() would skip all those after it.
const bool physicsReflectionRegistered =
    reflect<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center, Extent::Coordinate)
        .done() &&
    reflect<BoxCollider>("BoxCollider")
        .base<Collider>()
        .field("size", &BoxCollider::size, Extent::Size)
        .done() &&
    reflect<SphereCollider>("SphereCollider")
        .base<Collider>()
        .field("radius", &SphereCollider::radius, Extent::Size)
        .done() &&
    reflect<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .field("radius", &CapsuleCollider::radius, Extent::Size)
        .field("height", &CapsuleCollider::height, Extent::Size)
        .done() &&
    reflect<GroundCollider>("GroundCollider")
        .base<Collider>()
        .field("heights", &GroundCollider::heights)
        .field("resolution", &GroundCollider::resolution)
        .field("size", &GroundCollider::size, Extent::Size)
        .validate(&checkGround)
        .done() &&
    reflect<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .done();

} // namespace
} // namespace engine
