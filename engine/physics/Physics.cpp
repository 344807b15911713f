/*
 * Ties colliders to bodies in PhysicsWorld through each collider's link_ record and carries poses
 * and contacts between the two. A collider is first queued in entering_, gets its body at the next
 * sync and then sits in colliders_ at its link's index. Poses flow both ways: syncTransforms
 * pushes moved objects into bodies, writeBackSimulated pulls dynamic bodies back into objects, and
 * the link's synced and written poses keep one from echoing the other. Contact events name
 * colliders by number, which byUser_ resolves.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Only the one collider that its rigid body names as bodyCollider() is simulated. Further
// colliders of that rigid body are kinematic, as are all of them while isKinematic is set, and
// they follow their objects through the sync.
Motion motionOf(const Collider& collider) {
    if (!collider.canMove()) return Motion::Static;
    const RigidBody* body = collider.attachedRigidBody();
    if (!body) return Motion::Static;
    if (!body->isKinematic && body->bodyCollider() == &collider) return Motion::Dynamic;
    return Motion::Kinematic;
}

// The object's world position and rotation, as SceneObject gives them, composed up the
// hierarchy without building a matrix per level: the sync reads every collider's pose.
Pose poseOf(const SceneObject& object) {
    Pose pose{object.localPosition(), object.localRotation()};
    for (const SceneObject* p = object.parent(); p; p = p->parent()) {
        // Scale, then rotation, then translation, from the nearest parent outwards: a child at (1,
        // 0, 0) under an unrotated parent at (10, 0, 0) with scale 2 ends at (12, 0, 0).
        pose.position = p->localPosition() + p->localRotation() * (p->localScale() * pose.position);
        pose.rotation = p->localRotation() * pose.rotation;
    }
    return pose;
}

// Components whose class is unknown are taken to hear everything.
void hear(const SceneObject& object, Pairing& pairing) {
    for (const auto& component : object.components()) {
        const ClassInfo* info = component->classInfo();
        // Flags are only ever raised, so pairingOf can gather two objects into the same pairing.
        pairing.hearsTriggers = pairing.hearsTriggers || !info || info->hearsTriggers;
        pairing.hearsCollisions = pairing.hearsCollisions || !info || info->hearsCollisions;
    }
}

// The collider's contacts are heard by its own object's components and its rigid body's; the
// colliders of one rigid body move as one and never meet.
Pairing pairingOf(const Collider& collider) {
    const RigidBody* body = collider.attachedRigidBody();
    // The rigid body's address serves as the group number; 0 stands for no group, and such
    // colliders may meet one another.
    Pairing pairing{.hearsTriggers = false,
                    .hearsCollisions = false,
                    .group = body ? reinterpret_cast<std::uintptr_t>(body) : 0};
    hear(collider.object(), pairing);
    if (body && &body->object() != &collider.object()) hear(body->object(), pairing);
    return pairing;
}

// Exact comparison without a tolerance, so that slow drift is not swallowed.
bool samePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

// A root has depth 0, its child 1.
int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        ++depth;
    return depth;
}

} // namespace

SceneObject& RaycastHit::object() const {
    return collider->object();
}

Physics::Physics(World& world) : world_(world) {
    world.onPhase(FramePhase::Physics, [this] { step(); });
}

Physics::~Physics() {
    // Components outliving the system (objects are destroyed first, so only in odd teardowns)
    // must not reach back into it.
    for (Collider* collider : colliders_)
        collider->link_.reset();
    // Queued colliders are not in colliders_ yet, but their links already point here.
    for (Collider* collider : entering_)
        collider->link_.reset();
    for (RigidBody* body : rigidBodies_)
        body->registration_.reset();
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           std::uint32_t layerMask) {
    syncTransforms();
    const auto hit = bodies_.raycast(origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    return RaycastHit{hit->point, hit->normal, hit->distance, colliderOf(hit->user)};
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::raycastFromCamera(const Camera& camera, Vec2 viewportPoint,
                                                     float maxDistance, std::uint32_t layerMask) {
    return raycast(camera.viewportRay(viewportPoint), maxDistance, layerMask);
}

void Physics::syncTransforms() {
    if (!entering_.empty()) {
        std::vector<Collider*> entering;
        // The queue is emptied before the loop, so a collider added while it runs waits for the
        // next sync instead of invalidating the iteration.
        entering.swap(entering_);
        for (Collider* collider : entering)
            enter(*collider);
    }
    const std::uint64_t changes = SceneObject::transformChanges();
    if (changes == syncedChanges_) return;
    for (Collider* collider : colliders_) {
        Collider::BodyState& link = collider->link_;
        if (!collider->object().movedSince(link.syncedAt)) continue;
        // Stamped even when the pose turns out equal, so that the next sync need not compose it
        // again.
        link.syncedAt = changes;
        const Pose now = poseOf(collider->object());
        if (samePose(now, link.synced)) continue;
        bodies_.setTransform(link.body, now.position, now.rotation);
        link.synced = now;
    }
    syncedChanges_ = changes;
}

// Only queues the collider. A second call while it is linked does nothing, so it cannot be queued
// twice.
void Physics::add(Collider& collider) {
    auto& link = collider.link_;
    if (link.physics) return;
    link.physics = this;
    link.entering = true;
    entering_.push_back(&collider);
}

// Scale goes into the shape and the centre here, once; the later syncs pass on position and
// rotation only.
void Physics::enter(Collider& collider) {
    collider.link_.entering = false;
    SceneObject& object = collider.object();
    const Vec3 scale = hierarchyScale(object);
    const RigidBody* rigidBody = collider.attachedRigidBody();
    // Numbers are not reused, so a late event cannot name a newer collider by mistake. One spent
    // on a refused body is simply skipped.
    const std::uint64_t user = nextUser_++;
    const Motion motion = motionOf(collider);
    const Pose pose = poseOf(object);
    const Pairing pairing = pairingOf(collider);
    BodyId body;
    try {
        body = bodies_.addBody({.shape = collider.shape(scale),
                                .motion = motion,
                                .trigger = collider.isTrigger,
                                .mass = rigidBody ? rigidBody->mass : 1.0f,
                                .layer = object.layer(),
                                .user = user,
                                .position = pose.position,
                                .rotation = pose.rotation,
                                .centre = collider.center * scale,
                                .pairing = pairing});
    } catch (const std::invalid_argument& error) {
        log::error("collider on '" + object.path() +
                   "' left out of the physics world: " + error.what());
        return; // stays linked, without a body, until it is disabled
    }
    // The link is filled only once the body exists; link.body is what remove and refreshMotion
    // test to tell whether there is one.
    auto& link = collider.link_;
    link.body = body;
    link.user = user;
    link.motion = motion;
    // The place that push_back fills below: with three colliders in the list, this one gets index
    // 3.
    link.index = colliders_.size();
    link.synced = pose;
    link.syncedAt = SceneObject::transformChanges();
    link.pairing = pairing;
    colliders_.push_back(&collider);
    byUser_.emplace(user, Ref<Collider>(&collider));
}

// Handles a collider that is still queued, one that was refused a body, and one in the world.
void Physics::remove(Collider& collider) {
    auto& link = collider.link_;
    if (link.entering) std::erase(entering_, &collider);
    if (!link.body) {
        link.reset();
        return;
    }
    bodies_.removeBody(link.body);
    Collider* last = colliders_.back();
    // The last collider fills the gap, which keeps removal constant-time: taking A from [A, B, C]
    // leaves [C, B] with C's index now 0. Removing the last one just overwrites it with itself.
    colliders_[link.index] = last;
    last->link_.index = link.index;
    colliders_.pop_back();
    // Removing the body may have queued trigger exits that still carry this number, so its byUser_
    // entry stays until step() has delivered them.
    retired_.push_back(link.user);
    link.reset();
}

void Physics::refreshMotion(Collider& collider) {
    auto& link = collider.link_;
    // Without a body there is nothing to change: a queued collider has its motion worked out when
    // it enters.
    if (!link.body) return;
    // Done before the early return below, because a different rigid body can change the group or
    // the listeners while the motion stays the same.
    refreshPairing(collider);
    const Motion motion = motionOf(collider);
    if (motion == link.motion) return;
    // A body set loose starts where its object is now, not where the last step left it.
    link.synced = poseOf(collider.object());
    link.syncedAt = SceneObject::transformChanges();
    bodies_.setTransform(link.body, link.synced.position, link.synced.rotation);
    try {
        bodies_.setMotion(link.body, motion);
        // Reached only if setMotion accepted the change, so after a refusal link.motion still
        // tells the body's real motion and a later refresh tries again.
        link.motion = motion;
    } catch (const std::invalid_argument& error) {
        log::error("rigid body on '" + collider.object().path() +
                   "' keeps its motion: " + error.what());
    }
}

// Needs a collider with a body: refreshMotion checks for one, and those in colliders_ have one.
void Physics::refreshPairing(Collider& collider) {
    auto& link = collider.link_;
    const Pairing pairing = pairingOf(collider);
    // A new pairing takes an enabled body out of the broadphase and back in, so an unchanged one
    // stops here.
    if (pairing == link.pairing) return;
    bodies_.setPairing(link.body, pairing);
    link.pairing = pairing;
}

// A component attached after its object's colliders entered may hear them.
void Physics::refreshPairingsOfGainers() {
    const std::uint64_t count = SceneObject::attachments();
    if (count == heardAttachments_) return;
    for (Collider* collider : colliders_)
        if (collider->object().gainedSince(heardAttachments_)) refreshPairing(*collider);
    // Moved on only after the loop, which needs the old mark to tell which objects gained a
    // component since.
    heardAttachments_ = count;
}

void Physics::add(RigidBody& body) {
    auto& registration = body.registration_;
    if (registration.physics) return;
    registration.physics = this;
    registration.index = rigidBodies_.size();
    // The baseline against which applyKinematicChanges notices a flag flipped directly.
    registration.appliedKinematic = body.isKinematic;
    rigidBodies_.push_back(&body);
}

void Physics::remove(RigidBody& body) {
    auto& registration = body.registration_;
    if (!registration.physics) return;
    RigidBody* last = rigidBodies_.back();
    // Same swap with the last entry as for colliders, so the moved body's index must follow.
    rigidBodies_[registration.index] = last;
    last->registration_.index = registration.index;
    rigidBodies_.pop_back();
    registration.reset();
}

// Game code may flip isKinematic itself rather than through setKinematic.
void Physics::applyKinematicChanges() {
    // Indexed, with the size read again on each pass, so that a change to the list during
    // setKinematic leaves no dangling iterator.
    for (std::size_t i = 0; i < rigidBodies_.size(); ++i)
        if (RigidBody* body = rigidBodies_[i];
            body->isKinematic != body->registration_.appliedKinematic)
            body->setKinematic(body->isKinematic);
}

// The collider must have a body: PhysicsWorld throws std::out_of_range for an id it does not hold.
Vec3 Physics::velocity(const Collider& collider) const {
    return bodies_.linearVelocity(collider.link_.body);
}

void Physics::setVelocity(const Collider& collider, Vec3 velocity) {
    bodies_.setLinearVelocity(collider.link_.body, velocity);
}

// Null when the number has been dropped or its Ref no longer holds a collider.
Collider* Physics::colliderOf(std::uint64_t user) const {
    auto it = byUser_.find(user);
    return it == byUser_.end() ? nullptr : it->second.get();
}

// The order matters: motions, poses and pairings are brought up to date before the simulation
// reads them, and poses are written back before delivery, so hooks see objects where the step left
// them.
void Physics::step() {
    applyKinematicChanges();
    syncTransforms();
    refreshPairingsOfGainers();
    std::vector<std::uint64_t> retiredBefore;
    // Set aside before the step, so that only numbers whose exits this step hands out are erased
    // below. A collider removed by a hook during delivery lands in the fresh retired_ and keeps
    // its number until the end of the next step.
    retiredBefore.swap(retired_);
    const std::vector<ContactEvent>& events = bodies_.step(world_.deltaTime());
    writeBackSimulated();
    // Hooks may add or remove colliders; that only queues events for the next step.
    for (std::size_t i = 0; i < events.size(); ++i)
        deliver(events[i]);
    for (std::uint64_t user : retiredBefore)
        byUser_.erase(user);
}

// Parents first, so that a child bone written after its parent keeps the pose it was given.
void Physics::writeBackSimulated() {
    simulated_.clear();
    for (Collider* collider : colliders_)
        if (collider->link_.motion == Motion::Dynamic) simulated_.push_back(collider);
    // Stable, so objects at equal depth keep their order from colliders_.
    std::stable_sort(simulated_.begin(), simulated_.end(), [](Collider* a, Collider* b) {
        return depthOf(a->object()) < depthOf(b->object());
    });
    for (Collider* collider : simulated_) {
        Collider::BodyState& link = collider->link_;
        const Pose pose = bodies_.transform(link.body);
        // Compared with the raw pose last written, not with link.synced, which may differ by
        // rounding and would make a resting body look moved.
        if (samePose(pose, link.written)) continue; // asleep: leave the transform untouched
        SceneObject& object = collider->object();
        object.setPosition(pose.position);
        object.setRotation(pose.rotation);
        link.written = pose;
        // What the object reads back (rounded through its parent) is what counts as synced.
        link.synced = poseOf(object);
        // Taken after the writes above, so the next sync does not mistake them for a move by game
        // code.
        link.syncedAt = SceneObject::transformChanges();
    }
}

void Physics::deliver(const ContactEvent& event) {
    Collider* a = colliderOf(event.userA);
    Collider* b = colliderOf(event.userB);
    if (!a || !b) return;
    switch (event.kind) {
    case ContactKind::TriggerEnter:
        // Enter and exit differ only in the hook passed on; for trigger pairs the first collider
        // is the trigger.
        deliverTrigger(*a, *b, &Component::onTriggerEnter);
        break;
    case ContactKind::TriggerExit:
        deliverTrigger(*a, *b, &Component::onTriggerExit);
        break;
    case ContactKind::CollisionEnter:
        // Takes the whole event, because a collision also carries its point, normal and relative
        // velocity.
        deliverCollision(*a, *b, event);
        break;
    }
}

} // namespace engine
