/*
 * Each update settles on one state in a fixed priority: death first, then alarm, then the patrol
 * cycle of grazing and walking. The flags isDead, isAlerted and isIdle ask for a state, and
 * enter() applies its speed and animation once, when the state really changes. While the stag
 * grazes, SearchValidPath moves the tracker and leaves its result in hit, which the next walk
 * takes as its destination. start() has to run before the first update, since it gives hit and the
 * escape point their first values.
 */
#include "game/field/StagAi.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/field/GameMaster.h"

#include <cmath>

namespace game {

namespace {
constexpr int kIdleStates = 5; // "idleState" is a whole number from 0 to 4
constexpr float kAlertedSpeed = 5;
constexpr float kTrackerHeight = 18;
constexpr float kStagArrived = 1;
constexpr float kStagSameGoal = 0.5f;
constexpr double kRemoveAfterDeath = 4;
constexpr double kRemoveAfterEscape = 1;

struct StateEntry {
    float speed;
    int animState;
};
// Rows must stay in the numeric order of the enum, because StateUpdate uses its value as the
// index: Walk is 1, so it takes {2, 1}, speed 2 and animState 1.
constexpr StateEntry kEntries[] = {{0, 0}, {2, 1}, {4, 2}, {0, 3}}; // by CurrentState
} // namespace

void StagAi::onEnable() {
    agent = object().get<engine::NavAgent>();
}

void StagAi::start() {
    if (anim) anim->setFloat("idleState", float(world().random().range(0, kIdleStates)));
    isIdle = false;
    // Until a probe succeeds the stag's own place is the only point known to be reachable.
    hit = object().position();
    // A stag made from a template cannot name a scene object: it flees to the nearest escape.
    if (!currentPoint) currentPoint = nearestEscape();
}

// Compares straight-line distances, not path lengths. Returns null when no object carries the tag;
// on a tie the first one found stays, as the test is strict.
engine::SceneObject* StagAi::nearestEscape() const {
    engine::SceneObject* best = nullptr;
    float bestDistance = INFINITY;
    for (engine::SceneObject* point : world().findAllWithTag("Points")) {
        float d = glm::distance(point->position(), object().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

void StagAi::update() {
    if (isDead) {
        enter(CurrentState::Dead);
        if (agent) agent->speed = 0;
        // The flag limits both the removal and the kill reward to the first dead update; without
        // it the score would be added again on each frame until the object goes.
        if (!removing_) {
            removing_ = true;
            world().destroy(object(), kRemoveAfterDeath);
            if (paysKill)
                if (auto* director = world().findFirst<GameMaster>())
                    director->AddScoreFor(&object());
        }
        return;
    }
    if (isAlerted) {
        enter(CurrentState::Run);
        if (agent) {
            // Written after enter(), so it overrides the table's running speed of 4.
            agent->speed = kAlertedSpeed;
            // Set once: the path is found again only if the escape point were to move.
            if (currentPoint && agent->isActiveAndEnabled() &&
                glm::distance(agent->destination(), currentPoint->position()) > kStagSameGoal)
                agent->setDestination(currentPoint->position());
        }
        return;
    }
    if (!canPatrol) return;
    if (isIdle) {
        enter(CurrentState::Idle);
        idleWait_T += world().deltaTime();
        // With idleWait 3 and frames of 0.5 s, the sixth grazing update reaches 3 and clears
        // isIdle; the walk begins on the seventh.
        if (idleWait_T >= idleWait) {
            isIdle = false;
            idleWait_T = 0;
        }
        // One probe a frame until one succeeds. After that hit must stay as it is, since the walk
        // will head there.
        if (!pathfound) pathfound = SearchValidPath();
        return;
    }
    // Done only on the first walking frame: the goal is set once, and the tracker is lifted to
    // give the coming probes their height.
    if (currentState != CurrentState::Walk) {
        enter(CurrentState::Walk);
        if (agent && agent->isActiveAndEnabled()) agent->setDestination(hit);
        if (patrolTracker)
            patrolTracker->setPosition(object().position() + engine::kUp * kTrackerHeight);
    }
    if (agent && glm::distance(object().position(), agent->destination()) < kStagArrived) {
        // Clearing pathfound makes the next grazing spell look for a new goal; left true, it would
        // stop the probes and the stag would keep the old one.
        isIdle = true;
        pathfound = false;
    }
}

// The early return keeps the calls that update() makes every frame from drawing a new idleState
// each time.
void StagAi::enter(CurrentState state) {
    if (currentState == state) return;
    currentState = state;
    StateUpdate();
}

void StagAi::StateUpdate() {
    const StateEntry& e = kEntries[int(currentState)];
    if (agent) agent->speed = e.speed;
    setAnimState(e.animState);
    if (currentState == CurrentState::Idle && anim)
        anim->setFloat("idleState", float(world().random().range(0, kIdleStates)));
}

// Offsets are drawn separately for x and z, so the area is a square: a PatrolRange of 5 gives a
// reach of about 1.67, tripled again to at most 5 either way.
bool StagAi::SearchValidPath() {
    if (!patrolTracker || !agent) return false;
    engine::Random& random = world().random();
    float reach = PatrolRange / 3;
    engine::Vec3 at = object().position();
    // Only x and z are replaced. The height stays the one set when the last walk began, which
    // leaves the ray room to fall to the ground.
    engine::Vec3 probe = patrolTracker->position();
    probe.x = at.x + 3 * random.range(-reach, reach);
    probe.z = at.z + 3 * random.range(-reach, reach);
    patrolTracker->setPosition(probe);
    auto struck = world().system<engine::Physics>().raycast(probe, -object().up());
    // A ray that strikes nothing leaves hit unchanged, and the path is then tested to that earlier
    // point.
    if (struck) hit = struck->point;
    agent->calculatePath(hit, path);
    return path.status == engine::NavPathStatus::Complete;
}

void StagAi::onTriggerEnter(engine::Component& other) {
    // Only the first "Points" contact schedules the removal; another one touched before the stag
    // is gone is ignored.
    if (escaping_ || other.object().tag() != "Points") return;
    escaping_ = true;
    engine::log::game::info("die");
    world().destroy(object(), kRemoveAfterEscape);
}

void StagAi::setAnimState(int value) {
    if (anim) anim->setInt("animState", value);
}

// The && registers the enum first, and the class, which has a field of that type, only if that
// returned true.
static const bool stagAiRegistered =
    engine::reflectEnum<CurrentState>("CurrentState", {{"Idle", int(CurrentState::Idle)},
                                                       {"Walk", int(CurrentState::Walk)},
                                                       {"Run", int(CurrentState::Run)},
                                                       {"Dead", int(CurrentState::Dead)}}) &&
    engine::reflect<StagAi>("StagAi")
        .field("anim", &StagAi::anim)
        .field("agent", &StagAi::agent)
        .field("isDead", &StagAi::isDead)
        .field("isIdle", &StagAi::isIdle)
        .field("canPatrol", &StagAi::canPatrol)
        .field("isAlerted", &StagAi::isAlerted)
        .field("pathfound", &StagAi::pathfound)
        .field("idleWait", &StagAi::idleWait)
        .field("idleWait_T", &StagAi::idleWait_T)
        .field("currentPoint", &StagAi::currentPoint)
        .field("currentState", &StagAi::currentState)
        .field("patrolTracker", &StagAi::patrolTracker)
        .field("PatrolRange", &StagAi::PatrolRange)
        .field("hit", &StagAi::hit)
        .field("paysKill", &StagAi::paysKill)
        .op("StateUpdate", &StagAi::StateUpdate)
        .done();

} // namespace game
