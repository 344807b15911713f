/*
 * Supplies the steps that derived animals combine in their own behaviour; nothing here runs each
 * frame by itself. chooseWaypoint draws targetPosition from Targets, so that list has to be filled
 * first, and the refresh methods store the distances they return. Movement goes through headFor
 * while speed is set apart from it, so an animal halted by standStill needs a new speed as well as
 * a new goal.
 */
#include "game/field/WaypointAnimal.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"

#include <cmath>

namespace game {

namespace {
constexpr int kThinkLimit = 400;        // frames, exclusive
constexpr float kSameGoal = 0.25f;      // squared metres
// Compared as an absolute value because q and -q are the same rotation; the limit corresponds to
// about half a degree between the two.
constexpr float kSameFacing = 0.99999f; // |cos| of half the angle between two rotations
} // namespace

// The counter starts at 1 and stops at upTo + 1: with upTo 3 it goes 1, 2, 3, 4 and stays there.
void WaypointAnimal::countHit(int upTo) {
    if (BulletHit <= upTo) BulletHit += 1;
    engine::log::game::info("Got hit");
}

void WaypointAnimal::flashBlood(engine::SceneObject* overlay) {
    if (!overlay) return;
    if (auto* flash = overlay->get<engine::ClipAnimation>()) flash->play(flash->clip);
}

// Names count from 1 and slots from 0, so object 3 lands in slot 2. count must not be negative, as
// it becomes the list's size.
void WaypointAnimal::findTargets(const std::string& prefix, int count) {
    Targets.assign(std::size_t(count), nullptr);
    for (int i = 0; i < count; ++i)
        Targets[std::size_t(i)] = world().findByName(prefix + std::to_string(i + 1));
}

void WaypointAnimal::chooseWaypoint(int least) {
    engine::Random& random = world().random();
    timethink = random.range(least, kThinkLimit);
    std::vector<int> present;
    for (std::size_t i = 0; i < Targets.size(); ++i)
        if (Targets[i]) present.push_back(int(i));
    // A scene without waypoints leaves the animal where it is.
    if (present.empty()) return;
    // The draw picks a position in present, which is then turned back into a slot: with slots 0
    // and 2 filled, a draw of 1 gives index_ 2.
    index_ = present[std::size_t(random.range(0, int(present.size())))];
    targetPosition = Targets[std::size_t(index_)];
}

float WaypointAnimal::refreshDistance() {
    distance = targetPosition ? glm::distance(object().position(), targetPosition->position()) : 0;
    return distance;
}

// Without a player the distance is infinite, so tests for a near player fail; refreshDistance
// gives 0 without a target instead, which reads as arrived.
float WaypointAnimal::refreshPlayerDistance() {
    PlayerDistance = Player ? glm::distance(object().position(), Player->position()) : INFINITY;
    return PlayerDistance;
}

void WaypointAnimal::setSpeed(float speed) {
    if (agent) agent->speed = speed;
}

void WaypointAnimal::headFor(engine::Vec3 destination) {
    if (!agent || !agent->isActiveAndEnabled()) return;
    // The path is found again only once the goal has moved: a charge sets it every frame.
    engine::Vec3 d = agent->destination() - destination;
    // Measured from the agent's current destination, so small moves add up: 0.4 m off gives 0.16
    // and is skipped, 0.6 m gives 0.36 and is set.
    if (agent->hasPath() && glm::dot(d, d) < kSameGoal) return;
    agent->setDestination(destination);
}

void WaypointAnimal::headForPlayer() {
    if (Player) headFor(Player->position());
}

void WaypointAnimal::standStill() {
    setSpeed(0);
    headFor(object().position());
}

void WaypointAnimal::faceTarget(const engine::SceneObject& target) {
    engine::Vec3 to = target.position() - object().position();
    to.y = 0;
    // Directly above or below the target no heading remains, and normalizing a zero vector would
    // give NaN.
    if (glm::dot(to, to) < 1e-8f) return;
    engine::Quat facing = engine::lookRotation(glm::normalize(to));
    // Unchanged, the rotation is not set again: any move makes physics place every collider.
    if (std::abs(glm::dot(facing, object().rotation())) < kSameFacing) object().setRotation(facing);
}

void WaypointAnimal::setRigidBodyKinematic(bool on) {
    if (auto* body = object().get<engine::RigidBody>()) body->isKinematic = on;
}

void WaypointAnimal::removeOnce(double seconds) {
    if (removing_) return;
    removing_ = true;
    world().destroy(object(), seconds);
}

void WaypointAnimal::showPose(const std::string& state) {
    auto* animator = object().getInChildren<engine::Animator>();
    // Playing only on a change lets callers ask for the same pose every frame without restarting
    // it.
    if (animator && animator->currentState() != state) animator->play(state);
}

} // namespace game
