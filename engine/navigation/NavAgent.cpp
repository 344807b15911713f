/*
 * Ties a scene object to an agent motion on the navigation mesh. Each entry point that needs the
 * mesh first calls follow(), which compares the object's position with the one last written and
 * places the agent again if they differ. Placing it drops the path, so a kept destination is
 * marked pending and advance() computes its path later. The motion works at surface height, and
 * baseOffset is taken off on the way in and added back on the way out.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

#include <glm/geometric.hpp>

namespace engine {
namespace {

const bool navAgentRegistered = reflect<NavAgent>("NavAgent")
                                    .field("speed", &NavAgent::speed)
                                    .field("stoppingDistance", &NavAgent::stoppingDistance)
                                    .field("baseOffset", &NavAgent::baseOffset)
                                    .field("isStopped", &NavAgent::isStopped)
                                    .field("updateRotation", &NavAgent::updateRotation)
                                    .done();

// Farther than this from where the agent left its object, the object was moved by hand.
constexpr float kMovedByHand = 1e-3f;

} // namespace

NavAgent::~NavAgent() {
    if (state_.navigation) state_.navigation->remove(*this);
}

const NavMesh* NavAgent::mesh() const {
    return world().system<Navigation>().mesh();
}

bool NavAgent::setDestination(Vec3 target) {
    state_.destination = target;
    state_.hasDestination = true;
    const NavMesh* walkable = mesh();
    // follow() may itself mark the path pending after a new placement; this assignment overrides
    // that, since the path is computed right below.
    state_.pathPending = !walkable || !follow(*walkable);
    if (state_.pathPending) return false;
    return state_.motion.setDestination(*walkable, target) != NavPathStatus::Invalid;
}

Vec3 NavAgent::destination() const {
    return state_.hasDestination ? state_.destination : object().position();
}

void NavAgent::resetPath() {
    state_.motion.resetPath();
    state_.hasDestination = false;
    state_.pathPending = false;
}

bool NavAgent::calculatePath(Vec3 target, NavPath& path) {
    path = NavPath{};
    const NavMesh* walkable = mesh();
    // follow() can move the object onto the mesh and drop the path being walked; the kept
    // destination is then pathed again in the next advance().
    if (!walkable || !follow(*walkable)) return false;
    path = walkable->computePath(state_.motion.position(), target);
    return path.status != NavPathStatus::Invalid;
}

bool NavAgent::warp(Vec3 position) {
    resetPath();
    const NavMesh* walkable = mesh();
    // With baseOffset 1, an object asked to stand at y = 3 looks for the mesh around y = 2.
    state_.placed = walkable && state_.motion.warp(*walkable, position - kUp * baseOffset);
    if (state_.placed) {
        writePosition();
    } else {
        object().setPosition(position);
    }
    return state_.placed;
}

bool NavAgent::follow(const NavMesh& mesh) {
    if (state_.placed && glm::distance(object().position(), state_.written) <= kMovedByHand)
        return true;
    state_.placed = state_.motion.warp(mesh, object().position() - kUp * baseOffset);
    if (!state_.placed) return false;
    writePosition();
    state_.pathPending = state_.hasDestination;
    return true;
}

void NavAgent::advance(const NavMesh& mesh, float dt) {
    if (!follow(mesh)) return;
    // Handled before the isStopped test, so a stopped agent still gets its path and can report it.
    // The flag is cleared first, so an Invalid result is not retried each frame.
    if (state_.pathPending) {
        state_.pathPending = false;
        state_.motion.setDestination(mesh, state_.destination);
    }
    if (isStopped || !state_.motion.hasPath()) return;
    NavAgentMotion& motion = state_.motion;
    motion.speed = speed;
    motion.stoppingDistance = stoppingDistance;
    const Vec3 before = motion.position();
    motion.advance(mesh, dt);
    const Vec3 step = motion.position() - before;
    if (step == Vec3(0)) return;
    // A purely vertical step has no heading to turn to, so the old rotation stays.
    if (updateRotation && (step.x != 0 || step.z != 0))
        object().setRotation(lookRotation({step.x, 0, step.z}));
    writePosition();
}

void NavAgent::writePosition() {
    object().setPosition(state_.motion.position() + kUp * baseOffset);
    // Read back from the object instead of reusing the computed value, so rounding in its
    // transform is not taken for a move by hand.
    state_.written = object().position();
}

void NavAgent::onEnable() {
    state_.placed = false; // stands afresh where the object is now
    world().system<Navigation>().add(*this);
}

void NavAgent::onDisable() {
    if (state_.navigation) state_.navigation->remove(*this);
    // Also clears the destination, so enabling the agent again does not resume the old walk.
    resetPath();
}

} // namespace engine
