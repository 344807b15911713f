/*
 * Runs the animal as a set of flags shared between update and timed routines. StartUp picks the
 * first waypoint and raises started; from then on update compares the remaining distance with
 * ReachDistance and starts a grazing pause or, in flight, the next leg. StartUp and SetAnimation
 * check a flag again after their wait, because a hit or a flight may have come in between. Damage
 * leads to Die, which changes the layer, then turns the ragdoll on, then pushes it, each step
 * relying on the one before.
 */
#include "game/sniper/DeerEnemyAI.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Slider.h"
#include "game/sniper/DeerGameManager.h"
#include "game/sniper/SniperLayers.h"

namespace game {

namespace {
constexpr double kStartUpPause = 1;
constexpr double kGrazeSeconds = 10;
constexpr double kFlightSeconds = 10;
constexpr double kHealthBarSeconds = 5;
// Counted from the death, while the bar's 5 s count from the hit; the killing hit starts both.
constexpr double kRemoveAfterDeath = 5;
constexpr float kStartUpSpeed = 1;      // the first walk is slow, whatever WalkSpeed says
constexpr float kToppleSpeed = 2.2f;    // radians a second the carcass starts to topple at
constexpr float kBarOverCarcass = 0.8f; // metres above the lying trunk's centre

// The carcass leaves the aim ray's layers, so it never takes a shot meant for an animal
// behind it. Colliders read their layer as they enter the physics world: those already in
// (the hit zones) enter again.
void onRagdollLayer(engine::SceneObject& part) {
    part.setLayer(kRagdollLayer);
    for (auto& c : part.components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get());
            collider && collider->enabled()) {
            // Only enabled colliders are toggled. The solid ones still switched off need no
            // toggle: SetRagdoll enables them later, already on the new layer.
            collider->setEnabled(false);
            collider->setEnabled(true);
        }
    for (engine::SceneObject* child : part.children())
        onRagdollLayer(*child);
}
} // namespace

void DeerEnemyAI::start() {
    startRoutine(StartUp());
}

engine::Routine DeerEnemyAI::StartUp() {
    // Holds the body rigid during the pause. Anim may still be empty here, in which case the
    // animator is not touched until the second call below.
    SetRagdoll(false);
    co_await engine::wait(kStartUpPause);
    // Struck during the pause: the death has done everything, the dead animal stays as it is.
    if (Died) co_return;
    takeParts();
    // Copies the shared pointer, not the waypoints. Without a director, ReachPoints keeps what it
    // held.
    if (DeerGameManager* manager = director()) ReachPoints = manager->WayPoints;
    // This speed stays on the agent until the first grazing pause sets it to 0; WalkSpeed first
    // applies after that pause.
    headForRandomWaypoint(kStartUpSpeed);
    setAnimBool("Walk", true);
    started = true;
    // Repeated now that takeParts has filled Anim, so the animator is surely switched on.
    SetRagdoll(false);
}

void DeerEnemyAI::update() {
    // Tested before started, since an animal killed during its start-up pause never raises that
    // flag. Repeating the stop every frame also clears "Run", which Die leaves as it was.
    if (Died) {
        setAgentSpeed(0);
        setAnimBool("Walk", false);
        setAnimBool("Idle", false);
        setAnimBool("Run", false);
        keepBarOverCarcass();
        return;
    }
    if (!started) return;
    // Without an agent the distance counts as 0, so with the default ReachDistance of 2 the animal
    // grazes on the spot.
    float remaining = agent ? agent->remainingDistance() : 0;
    if (remaining < ReachDistance && !AnimCalled && !running)
        startRoutine(SetAnimation());
    else if (running && remaining < ReachDistance)
        headForRandomWaypoint(agent ? agent->speed : 0);
}

engine::Routine DeerEnemyAI::SetAnimation() {
    // Raised before the wait, so update does not start a second pause on each frame of this one.
    AnimCalled = true;
    setAgentSpeed(0);
    setAnimBool("Walk", false);
    setAnimBool("Idle", true);
    co_await engine::wait(kGrazeSeconds);
    // A flight in the meantime cleared the flag and chose its own waypoint.
    if (AnimCalled) {
        headForRandomWaypoint(WalkSpeed);
        setAnimBool("Idle", false);
        setAnimBool("Walk", true);
    }
    AnimCalled = false;
}

engine::Routine DeerEnemyAI::Run() {
    running = true;
    // Cancels a grazing pause that is still waiting: when it wakes it finds the flag down and
    // leaves speed, waypoint and animation alone.
    AnimCalled = false;
    headForRandomWaypoint(RunSpeed);
    setAnimBool("Idle", false);
    setAnimBool("Walk", false);
    setAnimBool("Run", true);
    co_await engine::wait(kFlightSeconds);
    setAnimBool("Idle", false);
    setAnimBool("Walk", true);
    setAnimBool("Run", false);
    // Only the speed changes; the animal walks on to the waypoint it was running to, and update
    // lets it graze there.
    setAgentSpeed(WalkSpeed);
    running = false;
}

void DeerEnemyAI::Damage(float /*Amount*/, int /*Part*/) {
    HealthPoints = 0;
    if (engine::SceneObject* bar = Slider.get()) {
        bar->setActive(true);
        // The bar takes a fraction of full health: 200 / 200 would be 1, and here it is 0 / 200 =
        // 0.
        if (auto* slider = bar->get<engine::Slider>()) slider->setValue(HealthPoints / kFullHealth);
        // Called by name, which has to match the op registered at the end.
        invokeLater("DisableSlider", kHealthBarSeconds);
    }
    if (HealthPoints <= 0 && !Died)
        Die();
    else
        startRoutine(Run()); // only a dead animal gets here; it stays held still
}

void DeerEnemyAI::Die() {
    // An animal struck during its start-up pause has not taken its parts yet.
    takeParts();
    // Set before the director is told, and tested by Damage, so a later hit on the carcass does
    // not count the animal twice.
    Died = true;
    setAgentSpeed(0);
    setAnimBool("Idle", false);
    setAnimBool("Walk", false);
    setAnimBool("Die", true);
    // Has to come before SetRagdoll, so that the solid colliders enter the physics world on the
    // ragdoll layer straight away.
    onRagdollLayer(object());
    SetRagdoll(true);
    // Needs the ragdoll on, because it skips bodies that are still kinematic.
    knockOver();
    keepBarOverCarcass();
    if (DeerGameManager* manager = director())
        manager->AnimalDied();
    else
        engine::log::game::error("No DeerGameManager in the scene to count the death of " +
                                 object().path());
    world().destroy(object(), kRemoveAfterDeath);
}

void DeerEnemyAI::DisableSlider() {
    if (engine::SceneObject* bar = Slider.get()) bar->setActive(false);
}

// Animator and physics swap control of the bones: the animator is enabled exactly when the bodies
// are kinematic. Parts inactive in the hierarchy are skipped in both directions.
void DeerEnemyAI::SetRagdoll(bool state) {
    if (engine::Animator* animator = Anim.get()) animator->setEnabled(!state);
    std::vector<engine::Collider*> colliders;
    object().getAllInChildren(colliders);
    for (engine::Collider* c : colliders)
        if (c->object().activeInHierarchy() && !c->isTrigger) c->setEnabled(state);
    std::vector<engine::RigidBody*> bodies;
    object().getAllInChildren(bodies);
    for (engine::RigidBody* body : bodies)
        if (body->object().activeInHierarchy()) body->setKinematic(!state);
}

void DeerEnemyAI::knockOver() {
    // The bodies just made dynamic join the physics now, so that they can be set moving.
    world().system<engine::Physics>().syncTransforms();
    const engine::Mat4 frame = object().localToWorld();
    const engine::Vec3 pivot = object().position();
    // The zero fourth component drops the translation, so this is a direction and not a point.
    const engine::Vec3 right = frame * engine::Vec4(1, 0, 0, 0);
    // Onto the flank that faces away from the view the shot came from.
    float side = 1;
    // Right pointing away from the camera gives side 1, towards it -1; without an active camera
    // side stays 1.
    if (const engine::Camera* eye = engine::Camera::active(world()))
        side = glm::dot(right, pivot - eye->object().position()) < 0 ? -1.0f : 1.0f;
    // The axis runs along the animal's length, its sign chosen so that the top moves away from the
    // camera.
    const engine::Vec3 spin = engine::Vec3(frame * engine::Vec4(0, 0, -side * kToppleSpeed, 0));
    std::vector<engine::RigidBody*> bodies;
    object().getAllInChildren(bodies);
    // Each body gets the velocity of a rigid turn about the animal's origin, so the parts start
    // off together instead of pulling at their joints. At unit scale, a body 1 m above the origin
    // starts sideways at 2.2 m/s, and one at the origin starts at rest.
    for (engine::RigidBody* body : bodies)
        if (body->object().activeInHierarchy() && !body->isKinematic)
            body->setVelocity(glm::cross(spin, body->object().position() - pivot));
}

// Die calls this once so the bar moves at the moment of death; update then follows the carcass
// until DisableSlider hides the bar, after which it returns early.
void DeerEnemyAI::keepBarOverCarcass() {
    engine::SceneObject* bar = Slider.get();
    if (!bar || !bar->activeSelf()) return;
    // The trunk is the first active body without a joint of its own. It is looked up once and
    // kept; while none is found the bar stays where it is.
    if (!trunk_) {
        std::vector<engine::RigidBody*> bodies;
        object().getAllInChildren(bodies);
        for (engine::RigidBody* body : bodies)
            if (body->object().activeInHierarchy() && !body->object().get<engine::RagdollJoint>()) {
                trunk_ = &body->object();
                break;
            }
    }
    if (engine::SceneObject* trunk = trunk_.get())
        bar->setPosition(trunk->position() + kBarOverCarcass * engine::kUp);
}

// Fills only what is still empty, so StartUp and Die can both call it and references set in scene
// data win.
void DeerEnemyAI::takeParts() {
    if (!Anim && ObjectWithAnim) Anim = ObjectWithAnim->get<engine::Animator>();
    if (!agent) agent = object().get<engine::NavAgent>();
}

void DeerEnemyAI::headForRandomWaypoint(float speed) {
    engine::NavAgent* navAgent = agent.get();
    if (!navAgent) return;
    navAgent->speed = speed;
    // With no waypoints the animal has nowhere to go and stays where it stands.
    if (!ReachPoints || ReachPoints->empty()) return;
    // The draw is uniform and may return the waypoint just reached. An empty reference in the list
    // leaves the previous destination in force.
    int index = world().random().range(0, int(ReachPoints->size()));
    if (engine::SceneObject* point = (*ReachPoints)[std::size_t(index)].get())
        navAgent->setDestination(point->position());
}

void DeerEnemyAI::setAnimBool(const char* name, bool value) {
    if (engine::Animator* animator = Anim.get()) animator->setBool(name, value);
}

void DeerEnemyAI::setAgentSpeed(float speed) {
    if (engine::NavAgent* navAgent = agent.get()) navAgent->speed = speed;
}

// Looked up on first use and kept; while no director is found, each call searches again.
DeerGameManager* DeerEnemyAI::director() {
    if (!director_) director_ = world().findFirst<DeerGameManager>();
    return director_.get();
}

static const bool deerEnemyAIRegistered = engine::reflect<DeerEnemyAI>("DeerEnemyAI")
                                              .field("AnimalName", &DeerEnemyAI::AnimalName)
                                              .field("ObjectWithAnim", &DeerEnemyAI::ObjectWithAnim)
                                              .field("HealthPoints", &DeerEnemyAI::HealthPoints)
                                              .field("Anim", &DeerEnemyAI::Anim)
                                              .field("agent", &DeerEnemyAI::agent)
                                              .field("WalkSpeed", &DeerEnemyAI::WalkSpeed)
                                              .field("RunSpeed", &DeerEnemyAI::RunSpeed)
                                              .field("ReachDistance", &DeerEnemyAI::ReachDistance)
                                              .field("Slider", &DeerEnemyAI::Slider)
                                              .field("ReachPoints", &DeerEnemyAI::ReachPoints)
                                              .field("started", &DeerEnemyAI::started)
                                              .field("Died", &DeerEnemyAI::Died)
                                              .field("running", &DeerEnemyAI::running)
                                              .field("AnimCalled", &DeerEnemyAI::AnimCalled)
                                              .op("Die", &DeerEnemyAI::Die)
                                              .op("DisableSlider", &DeerEnemyAI::DisableSlider)
                                              .op("SetRagdoll", &DeerEnemyAI::SetRagdoll)
                                              .routine("SetAnimation", &DeerEnemyAI::SetAnimation)
                                              .routine("Run", &DeerEnemyAI::Run)
                                              .done();

} // namespace game
