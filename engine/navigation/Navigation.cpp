/*
 * Keeps the lists of a world's agents and surfaces and moves the agents over the front surface's
 * mesh whenever the Animate phase runs. Each agent and surface holds a pointer back to this system
 * that also marks it as registered, so adding or removing one twice does nothing.
 */
#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>

namespace engine {

Navigation::Navigation(World& world) : world_(world) {
    world.onPhase(FramePhase::Animate, [this] { advanceAgents(); });
}

Navigation::~Navigation() {
    // Components outliving the system (only in odd teardowns) must not reach back into it.
    for (NavAgent* agent : agents_)
        agent->state_.navigation = nullptr;
    for (NavMeshSurface* surface : surfaces_)
        surface->state_.navigation = nullptr;
}

NavMeshSurface* Navigation::surface() const {
    return surfaces_.empty() ? nullptr : surfaces_.front();
}

const NavMesh* Navigation::mesh() {
    NavMeshSurface* current = surface();
    return current ? current->mesh() : nullptr;
}

void Navigation::add(NavAgent& agent) {
    if (agent.state_.navigation) return;
    agent.state_.navigation = this;
    agent.state_.index = agents_.size();
    agents_.push_back(&agent);
}

// The last agent takes the freed slot, so nothing is searched but the order changes. Removing A
// from A, B, C leaves C, B, with C's index now 0.
void Navigation::remove(NavAgent& agent) {
    if (!agent.state_.navigation) return;
    NavAgent* last = agents_.back();
    agents_[agent.state_.index] = last;
    last->state_.index = agent.state_.index;
    agents_.pop_back();
    agent.state_.navigation = nullptr;
}

void Navigation::add(NavMeshSurface& surface) {
    if (surface.state_.navigation) return;
    surface.state_.navigation = this;
    surfaces_.push_back(&surface);
}

// Unlike the agents, the surfaces keep their order, because surface() takes the front one.
void Navigation::remove(NavMeshSurface& surface) {
    if (!surface.state_.navigation) return;
    std::erase(surfaces_, &surface);
    surface.state_.navigation = nullptr;
}

void Navigation::advanceAgents() {
    // Without agents the mesh is not asked for, which would otherwise build it on first use.
    if (agents_.empty()) return;
    const NavMesh* walkable = mesh();
    if (!walkable) return;
    const float dt = world_.deltaTime();
    // Agents only move their own objects here; none enables or disables another.
    for (NavAgent* agent : agents_)
        agent->advance(*walkable, dt);
}

} // namespace engine
