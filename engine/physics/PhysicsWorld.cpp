#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BodyShapes.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/NearestRayHit.h"

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

using physics_detail::ContactPair;

namespace {

bool isFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void requireFinitePose(glm::vec3 position, glm::quat rotation) {
    if (!isFinite(position) || !std::isfinite(rotation.w) ||
        !isFinite({rotation.x, rotation.y, rotation.z}) || glm::length(rotation) < 1e-6f)
        throw std::invalid_argument("physics: a body's position and rotation must be finite");
}

// The deepest point of a solid pair's manifold says where and how they met.
void describeContact(const btPersistentManifold& manifold, ContactPair& pair) {
    const btManifoldPoint* deepest = nullptr;
    for (int p = 0; p < manifold.getNumContacts(); ++p)
        if (!deepest || manifold.getContactPoint(p).getDistance() < deepest->getDistance())
            deepest = &manifold.getContactPoint(p);
    if (!deepest) return;
    pair.point = bullet::toGlm(deepest->getPositionWorldOnB());
    pair.normal = bullet::toGlm(deepest->m_normalWorldOnB);
}

struct Body {
    physics_detail::ShapeParts shape;
    std::unique_ptr<btRigidBody> rigid;
    glm::vec3 shapeOrigin{0.0f}; // Bullet's shape origin in the body's frame
    Motion motion = Motion::Static;
    bool enabled = false;
    Pairing pairing;
    float mass = 0.0f;
    std::uint64_t user = 0;
    int group = 0;                      // the layer's bit, matched against ray casts' layer masks
    glm::vec3 velocityBeforeStep{0.0f}; // dynamic bodies: what a collision starting now hit with
    std::vector<std::unique_ptr<btActionInterface>> actions; // in the world while it is enabled
};

struct Joint {
    std::uint64_t id = 0;
    BodyId a, b;
    std::unique_ptr<btTypedConstraint> constraint; // in the world while it exists
};

struct Slot {
    std::unique_ptr<Body> body;
    std::uint32_t generation = 0; // of the body in it, or of the last one
};

// Whether Bullet should look for contacts between the two bodies: not joined ones, a moving side,
// and a push to work out or a side that hears it. This keeps the ground from pairing with every
// tree and rock, and a crowd of animals walking through one another from costing contact tests
// nobody reads.
bool mayMeet(const btCollisionObject& x, const Body& a, const btCollisionObject& y, const Body& b) {
    if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
    if (a.pairing.group != 0 && a.pairing.group == b.pairing.group) return false;
    if (!x.hasContactResponse() || !y.hasContactResponse())
        return a.pairing.hearsTriggers || b.pairing.hearsTriggers;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic ||
           a.pairing.hearsCollisions || b.pairing.hearsCollisions;
}

struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const std::vector<Slot>& slots) : slots(slots) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto& x = *static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto& y = *static_cast<const btCollisionObject*>(b->m_clientObject);
        return x.checkCollideWith(&y) && y.checkCollideWith(&x) &&
               mayMeet(x, bodyOf(x), y, bodyOf(y));
    }
    const Body& bodyOf(const btCollisionObject& object) const {
        return *slots[static_cast<std::uint32_t>(object.getUserIndex())].body;
    }
    const std::vector<Slot>& slots;
};

// Inside a step only simulated bodies move; the others' bounds are set when they are placed,
// so Bullet need not work out every kinematic and static body's bounds again in each sub-step.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
    }
};

// A pair with a trigger only asks whether the shapes overlap, so it is tested without the extra
// contact points that the solid pairs' configuration works out (also against each triangle of
// a height field).
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration& solid, btCollisionConfiguration& overlap)
        : btCollisionDispatcher(&solid), overlap_(overlap) {}

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* manifold,
                                        ebtDispatcherQueryType query) override {
        if (query != BT_CONTACT_POINT_ALGORITHMS ||
            (a->getCollisionObject()->hasContactResponse() &&
             b->getCollisionObject()->hasContactResponse()))
            return btCollisionDispatcher::findAlgorithm(a, b, manifold, query);
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = this;
        info.m_manifold = manifold;
        return overlap_
            .getCollisionAlgorithmCreateFunc(a->getCollisionShape()->getShapeType(),
                                             b->getCollisionShape()->getShapeType())
            ->CreateCollisionAlgorithm(info, a, b);
    }

private:
    btCollisionConfiguration& overlap_;
};

// The overlap configuration only lends its algorithms' create functions: what they create comes
// from the dispatcher, which draws on the solid configuration's pools. Sharing those pools spares
// a second set, whose megabytes were written through when a scene's first collider came.
btDefaultCollisionConstructionInfo sharingPools(btDefaultCollisionConfiguration& owner) {
    btDefaultCollisionConstructionInfo info;
    info.m_persistentManifoldPool = owner.getPersistentManifoldPool();
    info.m_collisionAlgorithmPool = owner.getCollisionAlgorithmPool();
    return info;
}

// Whether a touching pair can be heard, so that it is worth an event.
bool heard(const Body& a, const Body& b, bool trigger) {
    return trigger ? a.pairing.hearsTriggers || b.pairing.hearsTriggers
                   : a.pairing.hearsCollisions || b.pairing.hearsCollisions;
}

} // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& settings);
    ~Impl();

    Body& body(BodyId id) const;
    BodyId idOf(const btCollisionObject* object) const;
    btTransform bulletTransform(const Body& body, glm::vec3 position, glm::quat rotation) const;
    void applyMotion(Body& body, Motion motion);
    void enter(Body& body);
    void leave(BodyId id, Body& body);
    void joinActions(Body& body);
    void leaveActions(Body& body);
    void endJoints(BodyId id);
    void recordVelocities();
    glm::vec3 velocityBeforeStep(const Body& body) const;
    std::vector<ContactPair> touchingPairs();

    float fixedStep;
    float unsimulated = 0.0f; // time handed to step() that no sub-step has covered yet
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    PairFilter pairFilter{slots}; // outlives the broadphase that calls it
    btDefaultCollisionConfiguration configuration;
    btDefaultCollisionConfiguration triggerConfiguration{sharingPools(configuration)};
    Dispatcher dispatcher{configuration, triggerConfiguration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    physics_detail::ContactTracker tracker;
    std::vector<ContactEvent> pending; // exits caused between steps
    std::vector<ContactEvent> events;  // of the last step
    std::vector<Joint> joints;
    std::uint64_t lastJoint = 0;
};

PhysicsWorld::Impl::Impl(const PhysicsSettings& settings) : fixedStep(settings.fixedStep) {
    if (!(fixedStep > 0.0f) || !std::isfinite(fixedStep))
        throw std::invalid_argument("physics: the fixed step must be positive");
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // A box landing flat gets its whole face of contacts in the first sub-step, instead of one
    // point that tips it over and lets it slide off sideways.
    configuration.setPlaneConvexMultipointIterations();
    configuration.setConvexConvexMultipointIterations();
    world.setGravity(bullet::toBt(settings.gravity));
    // A moving body's bounds in the broadphase reach a little ahead of it, so that an animal
    // walking on is not taken out of the tree and its pairs looked for again every frame.
    broadphase.setVelocityPrediction(1.0f);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world touches its objects when it goes, so they leave it first.
    for (Joint& joint : joints)
        world.removeConstraint(joint.constraint.get());
    for (Slot& slot : slots)
        if (slot.body && slot.body->enabled) {
            leaveActions(*slot.body);
            world.removeRigidBody(slot.body->rigid.get());
        }
}

Body& PhysicsWorld::Impl::body(BodyId id) const {
    if (id.index >= slots.size() || !slots[id.index].body ||
        slots[id.index].generation != id.generation)
        throw std::out_of_range("physics: unknown body id");
    return *slots[id.index].body;
}

BodyId PhysicsWorld::Impl::idOf(const btCollisionObject* object) const {
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    return {index, slots[index].generation};
}

btTransform PhysicsWorld::Impl::bulletTransform(const Body& body, glm::vec3 position,
                                                glm::quat rotation) const {
    rotation = glm::normalize(rotation);
    return btTransform(bullet::toBt(rotation),
                       bullet::toBt(position + rotation * body.shapeOrigin));
}

// Bullet takes a change of motion only from bodies outside the world, so the body leaves and
// comes back; its trigger and contact pairs are found again by the next sub-step.
void PhysicsWorld::Impl::applyMotion(Body& body, Motion motion) {
    if (motion == Motion::Dynamic) {
        if (!body.shape.convex)
            throw std::invalid_argument("physics: planes and height fields cannot be dynamic");
        if (!(body.mass > 0.0f) || !std::isfinite(body.mass))
            throw std::invalid_argument("physics: a dynamic body needs a positive mass");
    }
    btRigidBody& rigid = *body.rigid;
    if (body.enabled) world.removeRigidBody(&rigid);

    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (motion == Motion::Dynamic) {
        body.shape.shape->calculateLocalInertia(body.mass, inertia);
        rigid.setMassProps(body.mass, inertia);
    } else {
        rigid.setMassProps(0.0f, inertia);
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    // setMassProps has set or cleared the static flag; only the kinematic one is left to us.
    // Bodies are moved by teleports, so Bullet's kinematic velocities are always zero: a trigger,
    // which pushes nothing, skips working them out in every sub-step (a crowd's hit zones).
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (motion == Motion::Kinematic && rigid.hasContactResponse())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.updateInertiaTensor();
    // Kinematic bodies never sleep: they must keep meeting triggers while standing still.
    rigid.forceActivationState(motion == Motion::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid.setDeactivationTime(0.0f);
    // Without rolling resistance a sphere or a capsule knocked loose rolls on for ever.
    rigid.setRollingFriction(motion == Motion::Dynamic ? 0.1f : 0.0f);
    rigid.setSpinningFriction(motion == Motion::Dynamic ? 0.1f : 0.0f);
    body.motion = motion;

    if (body.enabled) enter(body);
}

void PhysicsWorld::Impl::enter(Body& body) {
    world.addRigidBody(body.rigid.get(), body.group, btBroadphaseProxy::AllFilter);
    body.enabled = true;
}

void PhysicsWorld::Impl::leave(BodyId id, Body& body) {
    world.removeRigidBody(body.rigid.get());
    body.enabled = false;
    tracker.forget(id, pending);
}

// Actions follow only the body's enabled state: a change of motion takes the rigid body out and
// back without them.
void PhysicsWorld::Impl::joinActions(Body& body) {
    for (auto& action : body.actions)
        world.addAction(action.get());
}

void PhysicsWorld::Impl::leaveActions(Body& body) {
    for (auto& action : body.actions)
        world.removeAction(action.get());
}

// A joint must leave Bullet's world before either of its bodies does.
void PhysicsWorld::Impl::endJoints(BodyId id) {
    std::erase_if(joints, [&](Joint& joint) {
        if (joint.a != id && joint.b != id) return false;
        world.removeConstraint(joint.constraint.get());
        return true;
    });
}

void PhysicsWorld::Impl::recordVelocities() {
    const auto& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i)
        slots[static_cast<std::uint32_t>(moving[i]->getUserIndex())].body->velocityBeforeStep =
            bullet::toGlm(moving[i]->getLinearVelocity());
}

glm::vec3 PhysicsWorld::Impl::velocityBeforeStep(const Body& body) const {
    return body.motion == Motion::Dynamic ? body.velocityBeforeStep
                                          : bullet::toGlm(body.rigid->getLinearVelocity());
}

std::vector<ContactPair> PhysicsWorld::Impl::touchingPairs() {
    std::vector<ContactPair> touching;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        if (trigger && a->hasContactResponse()) std::swap(a, b);
        // Solid bodies count from the first contact point, a trigger only once shapes overlap.
        bool touches = false;
        for (int p = 0; p < manifold->getNumContacts() && !touches; ++p)
            touches = !trigger || manifold->getContactPoint(p).getDistance() <= 0.0f;
        // Bullet keeps old points a while after the shapes part, which would delay an exit;
        // the next sub-step measures the overlap afresh unless both sides sleep, when Bullet
        // skips the pair and the points stand for it.
        if (trigger && (a->isActive() || b->isActive())) manifold->clearManifold();
        if (!touches) continue;
        const BodyId idA = idOf(a);
        const BodyId idB = idOf(b);
        const Body& bodyA = body(idA);
        const Body& bodyB = body(idB);
        if (!heard(bodyA, bodyB, trigger)) continue;
        ContactPair pair{idA, idB, bodyA.user, bodyB.user, trigger};
        if (!trigger) {
            describeContact(*manifold, pair);
            pair.relativeVelocity = velocityBeforeStep(bodyA) - velocityBeforeStep(bodyB);
        }
        touching.push_back(pair);
    }
    return touching;
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::addBody(const BodyDesc& desc) {
    if (desc.layer < 0 || desc.layer > 31)
        throw std::invalid_argument("physics: layers run from 0 to 31");
    requireFinitePose(desc.position, desc.rotation);
    if (!isFinite(desc.centre))
        throw std::invalid_argument("physics: a body's centre must be finite");

    auto body = std::make_unique<Body>();
    body->shape = physics_detail::makeShape(desc.shape);
    if (desc.motion != Motion::Static && !body->shape.convex)
        throw std::invalid_argument("physics: planes and height fields must be static");
    body->shapeOrigin = desc.centre + body->shape.origin;
    body->mass = desc.mass;
    body->user = desc.user;
    body->pairing = desc.pairing;
    body->group = static_cast<int>(1u << desc.layer);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->shape.shape.get());
    body->rigid = std::make_unique<btRigidBody>(info);
    if (desc.trigger)
        body->rigid->setCollisionFlags(body->rigid->getCollisionFlags() |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const btTransform transform = impl_->bulletTransform(*body, desc.position, desc.rotation);
    body->rigid->setWorldTransform(transform);
    body->rigid->setInterpolationWorldTransform(transform);
    impl_->applyMotion(*body, desc.motion);

    std::uint32_t index;
    if (impl_->freeSlots.empty()) {
        index = static_cast<std::uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
    } else {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    }
    Slot& slot = impl_->slots[index];
    slot.generation += 1;
    body->rigid->setUserIndex(static_cast<int>(index));
    slot.body = std::move(body);
    if (desc.enabled) impl_->enter(*slot.body);
    return {index, slot.generation};
}

void PhysicsWorld::removeBody(BodyId id) {
    if (!contains(id)) return;
    Slot& slot = impl_->slots[id.index];
    impl_->endJoints(id);
    if (slot.body->enabled) {
        impl_->leaveActions(*slot.body);
        impl_->leave(id, *slot.body);
    }
    slot.body.reset();
    impl_->freeSlots.push_back(id.index);
}

bool PhysicsWorld::contains(BodyId id) const {
    return id.index < impl_->slots.size() && impl_->slots[id.index].body &&
           impl_->slots[id.index].generation == id.generation;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Body& body = impl_->body(id);
    if (enabled == body.enabled) return;
    if (enabled) {
        impl_->enter(body);
        impl_->joinActions(body);
    } else {
        impl_->endJoints(id);
        impl_->leaveActions(body);
        impl_->leave(id, body);
    }
}

bool PhysicsWorld::enabled(BodyId id) const {
    return impl_->body(id).enabled;
}

void PhysicsWorld::setTransform(BodyId id, glm::vec3 position, glm::quat rotation) {
    Body& body = impl_->body(id);
    requireFinitePose(position, rotation);
    const btTransform transform = impl_->bulletTransform(body, position, rotation);
    btRigidBody& rigid = *body.rigid;
    rigid.setWorldTransform(transform);
    // Same start and end of the step: a teleport, not a sweep that would fling what it touches.
    rigid.setInterpolationWorldTransform(transform);
    if (!body.enabled) return;
    if (body.motion == Motion::Dynamic) rigid.activate(true);
    impl_->world.updateSingleAabb(&rigid);
}

Pose PhysicsWorld::transform(BodyId id) const {
    const Body& body = impl_->body(id);
    const btTransform& transform = body.rigid->getWorldTransform();
    const glm::quat rotation = bullet::toGlm(transform.getRotation());
    return {bullet::toGlm(transform.getOrigin()) - rotation * body.shapeOrigin, rotation};
}

Bounds PhysicsWorld::bounds(BodyId id) const {
    const Body& body = impl_->body(id);
    btVector3 min;
    btVector3 max;
    body.shape.shape->getAabb(body.rigid->getWorldTransform(), min, max);
    return {bullet::toGlm(min), bullet::toGlm(max)};
}

void PhysicsWorld::setMotion(BodyId id, Motion motion) {
    Body& body = impl_->body(id);
    if (motion != body.motion) impl_->applyMotion(body, motion);
}

Motion PhysicsWorld::motion(BodyId id) const {
    return impl_->body(id).motion;
}

void PhysicsWorld::setPairing(BodyId id, const Pairing& pairing) {
    Body& body = impl_->body(id);
    if (pairing == body.pairing) return;
    body.pairing = pairing;
    // The broadphase filters a pair when it is found: leaving and coming back finds them again.
    if (!body.enabled) return;
    impl_->world.removeRigidBody(body.rigid.get());
    impl_->enter(body);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    Body& body = impl_->body(id);
    body.rigid->setLinearVelocity(bullet::toBt(velocity));
    if (body.motion == Motion::Dynamic) body.rigid->activate(true);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    return bullet::toGlm(impl_->body(id).rigid->getLinearVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    Body& body = impl_->body(id);
    body.rigid->setAngularVelocity(bullet::toBt(velocity));
    if (body.motion == Motion::Dynamic) body.rigid->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    return bullet::toGlm(impl_->body(id).rigid->getAngularVelocity());
}

std::optional<BodyHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, std::uint32_t layerMask) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !isFinite(origin) || !(maxDistance > 0.0f))
        return std::nullopt;
    const glm::vec3 unit = direction / length;
    const auto hit = physics_detail::nearestRayHit(impl_->broadphase, origin, unit,
                                                   std::min(maxDistance, kMaxRayLength), layerMask);
    if (!hit) return std::nullopt;
    const BodyId id = impl_->idOf(hit->object);
    return BodyHit{origin + unit * hit->shape.distance, hit->shape.normal, hit->shape.distance, id,
                   impl_->body(id).user};
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

btRigidBody& PhysicsWorld::bulletBody(BodyId id) {
    return *impl_->body(id).rigid;
}

btActionInterface& PhysicsWorld::attachAction(BodyId id,
                                              std::unique_ptr<btActionInterface> action) {
    if (!action) throw std::invalid_argument("physics: no action to attach");
    Body& body = impl_->body(id);
    btActionInterface& attached = *body.actions.emplace_back(std::move(action));
    if (body.enabled) impl_->world.addAction(&attached);
    return attached;
}

void PhysicsWorld::detachAction(BodyId id, const btActionInterface& action) {
    Body& body = impl_->body(id);
    auto it = std::find_if(body.actions.begin(), body.actions.end(),
                           [&](const auto& a) { return a.get() == &action; });
    if (it == body.actions.end()) return;
    if (body.enabled) impl_->world.removeAction(it->get());
    body.actions.erase(it);
}

std::uint64_t PhysicsWorld::addJoint(BodyId a, BodyId b, const JointDesc& desc) {
    Body& first = impl_->body(a);
    Body& second = impl_->body(b);
    if (a == b || !first.enabled || !second.enabled)
        throw std::invalid_argument("physics: a joint needs two enabled bodies");
    if (!isFinite(desc.pivot) || !isFinite(desc.axis) || glm::length(desc.axis) < 1e-6f)
        throw std::invalid_argument("physics: a joint's pivot and axis must be finite");
    // The cone's axis is the X axis of the joint's frame, the same in both bodies at the start.
    const btVector3 axis = bullet::toBt(glm::normalize(desc.axis));
    const btTransform frame(shortestArcQuat(btVector3(1, 0, 0), axis), bullet::toBt(desc.pivot));
    auto constraint = std::make_unique<btConeTwistConstraint>(
        *first.rigid, *second.rigid, first.rigid->getWorldTransform().inverse() * frame,
        second.rigid->getWorldTransform().inverse() * frame);
    constraint->setLimit(desc.swing, desc.swing, desc.twist);
    impl_->world.addConstraint(constraint.get(), true); // joined bones do not collide
    // Bullet stops testing a joined pair but keeps its manifold, whose last contacts the solver
    // would push apart for ever against the joint (a carcass creeping down a slope): it goes.
    impl_->broadphase.getOverlappingPairCache()->removeOverlappingPair(
        first.rigid->getBroadphaseHandle(), second.rigid->getBroadphaseHandle(),
        &impl_->dispatcher);
    Joint& joint =
        impl_->joints.emplace_back(Joint{++impl_->lastJoint, a, b, std::move(constraint)});
    return joint.id;
}

bool PhysicsWorld::hasJoint(std::uint64_t joint) const {
    return std::any_of(impl_->joints.begin(), impl_->joints.end(),
                       [&](const Joint& j) { return j.id == joint; });
}

void PhysicsWorld::removeJoint(std::uint64_t joint) {
    std::erase_if(impl_->joints, [&](Joint& j) {
        if (j.id != joint) return false;
        impl_->world.removeConstraint(j.constraint.get());
        // The bodies may meet again: their pair is looked for afresh, and they wake to it.
        btRigidBody& a = j.constraint->getRigidBodyA();
        btRigidBody& b = j.constraint->getRigidBodyB();
        impl_->world.refreshBroadphaseProxy(&b);
        a.activate();
        b.activate();
        return true;
    });
}

const std::vector<ContactEvent>& PhysicsWorld::step(float dt) {
    Impl& impl = *impl_;
    impl.events.clear();
    std::swap(impl.events, impl.pending);
    if (dt > 0.0f && std::isfinite(dt)) impl.unsimulated += dt;
    // A sliver of tolerance so that float sums of frame times do not drop a sub-step.
    const float due = impl.fixedStep * (1.0f - 1e-4f);
    while (impl.unsimulated >= due) {
        impl.recordVelocities();
        impl.world.stepSimulation(impl.fixedStep, 0, impl.fixedStep);
        impl.unsimulated -= impl.fixedStep;
        impl.tracker.update(impl.touchingPairs(), impl.events);
    }
    return impl.events;
}

} // namespace engine
