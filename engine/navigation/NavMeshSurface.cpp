#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/SceneNavInput.h"

namespace engine {
namespace {

const bool navMeshSurfaceRegistered = reflect<NavMeshSurface>("NavMeshSurface")
                                          .field("agentRadius", &NavMeshSurface::agentRadius)
                                          .field("agentHeight", &NavMeshSurface::agentHeight)
                                          .field("maxClimb", &NavMeshSurface::maxClimb)
                                          .field("maxSlope", &NavMeshSurface::maxSlope)
                                          .field("cellSize", &NavMeshSurface::cellSize)
                                          .field("boundsMin", &NavMeshSurface::boundsMin)
                                          .field("boundsMax", &NavMeshSurface::boundsMax)
                                          .done();

} // namespace

NavMeshSurface::~NavMeshSurface() {
    if (state_.navigation) state_.navigation->remove(*this);
}

NavMeshSettings NavMeshSurface::settings() const {
    NavMeshSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.maxClimb = maxClimb;
    settings.maxSlope = maxSlope;
    settings.cellSize = cellSize;
    settings.cellHeight = cellSize / 2; // Recast's advice for voxels that follow slopes
    settings.boundsMin = boundsMin;
    settings.boundsMax = boundsMax;
    return settings;
}

const NavMesh* NavMeshSurface::mesh() {
    if (!state_.built) build();
    return state_.mesh ? &*state_.mesh : nullptr;
}

bool NavMeshSurface::build() {
    state_.built = true;
    state_.mesh.reset();
    SceneNavInput input = gatherSceneNavInput(world(), object().scene(), boundsMin, boundsMax);
    if (input.error.empty()) {
        NavMeshBuildResult result = NavMesh::build(settings(), input.walkable, input.obstacles);
        state_.mesh = std::move(result.mesh);
        state_.error = std::move(result.error);
    } else {
        state_.error = "navigation mesh: " + input.error;
    }
    if (!state_.error.empty())
        log::error("NavMeshSurface on '" + object().path() + "': " + state_.error);
    return state_.mesh.has_value();
}

void NavMeshSurface::onEnable() {
    state_.built = false; // the scene may have changed while the surface was off
    world().system<Navigation>().add(*this);
}

void NavMeshSurface::onDisable() {
    if (state_.navigation) state_.navigation->remove(*this);
    state_.mesh.reset();
}

} // namespace engine
