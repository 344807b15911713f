/*
 * Launches the body, waits out the fuse and then strikes each listening object in reach once.
 * start() hands over the launch velocity and begins the burn() routine, which ends in Explode().
 * Explode() is also a registered operation, so it can be called without waiting for the fuse.
 */
#include "kits/shooter/ThrownGrenade.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "kits/shooter/HitRelay.h"

#include <algorithm>
#include <set>

namespace kits {

void ThrownGrenade::start() {
    // The body has a velocity only once it is in the physics world.
    world().system<engine::Physics>().syncTransforms();
    if (auto* body = object().get<engine::RigidBody>()) body->setVelocity(launchVelocity);
    startRoutine(burn());
}

engine::Routine ThrownGrenade::burn() {
    co_await engine::wait(fuse);
    Explode();
}

void ThrownGrenade::Explode() {
    engine::Vec3 centre = object().position();
    std::set<engine::SceneObject*> struck;
    for (engine::Collider* c : world().findAll<engine::Collider>()) {
        engine::SceneObject& o = c->object();
        // Several colliders on one object still make one hit: the first found within the radius
        // decides its strength.
        if (&o == &object() || struck.count(&o) || !hearsHits(o, counterField)) continue;
        // Measured to the middle of the collider's bounds, so a large object can be missed though
        // its edge is within the radius.
        float d = glm::distance(centre, c->bounds().center());
        if (d > radius) continue;
        struck.insert(&o);
        // With damage 200 and radius 7, an object 3.5 away takes 100.
        deliverHit(o, damage * (1 - d / radius), counterField);
    }
    // The effect is an object of its own, so it outlasts the grenade removed below.
    if (explosion)
        world().destroy(world().instantiate(*explosion, centre, engine::Quat(1, 0, 0, 0)),
                        explosionSeconds);
    world().destroy(object());
}

static const bool thrownGrenadeRegistered =
    engine::reflect<ThrownGrenade>("ThrownGrenade")
        .field("fuse", &ThrownGrenade::fuse)
        .field("radius", &ThrownGrenade::radius)
        .field("damage", &ThrownGrenade::damage)
        .field("explosion", &ThrownGrenade::explosion)
        .field("explosionSeconds", &ThrownGrenade::explosionSeconds)
        .field("counterField", &ThrownGrenade::counterField)
        .field("launchVelocity", &ThrownGrenade::launchVelocity)
        .op("Explode", &ThrownGrenade::Explode)
        .done();

} // namespace kits
