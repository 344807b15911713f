/*
 * Builds a scene's navigation mesh from its gathered colliders, either in steps while the scene
 * loads or whole on first use. The loading hook calls prepare repeatedly, which keeps the gathered
 * input beside the unfinished build. Later mesh() calls build(), which gathers the input again and
 * finishes the prepared build if both inputs match, or else starts afresh. Enabling marks the mesh
 * as not yet built, and disabling drops both the mesh and any prepared work.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/SceneNavInput.h"
#include "engine/scene/ScenePreparation.h"

#include <algorithm>

namespace engine {
namespace {

const bool navMeshSurfaceRegistered =
    reflect<NavMeshSurface>("NavMeshSurface")
        .field("agentRadius", &NavMeshSurface::agentRadius, Extent::Size)
        .field("agentHeight", &NavMeshSurface::agentHeight, Extent::Size)
        .field("maxClimb", &NavMeshSurface::maxClimb, Extent::Size)
        .field("maxSlope", &NavMeshSurface::maxSlope)
        .field("cellSize", &NavMeshSurface::cellSize, Extent::Size)
        .field("boundsMin", &NavMeshSurface::boundsMin, Extent::Coordinate)
        .field("boundsMax", &NavMeshSurface::boundsMax, Extent::Coordinate)
        .done();

// A surface that will be live once its scene wakes builds its mesh while the scene loads.
const bool navMeshSurfacePrepared = prepareWhileLoading<NavMeshSurface>(
    [](NavMeshSurface& surface, std::size_t& steps) {
        // An inactive object anywhere up the parent chain keeps the surface from going live, so
        // true is returned to say there is nothing to wait for.
        for (const SceneObject* o = &surface.object(); o; o = o->parent())
            if (!o->activeSelf()) return true;
        return !surface.enabled() || surface.prepare(steps);
    },
    [](const NavMeshSurface& surface) { return surface.preparedFraction(); });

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

// Tests built and not the mesh itself, so a failed build is not repeated on every call; build() or
// enabling the surface again makes a new attempt.
const NavMesh* NavMeshSurface::mesh() {
    if (!state_.built) build();
    return state_.mesh ? &*state_.mesh : nullptr;
}

bool NavMeshSurface::prepare(std::size_t& steps) {
    if (!state_.prepared) {
        state_.prepared = std::make_unique<Prepared>();
        Prepared& p = *state_.prepared;
        // Gathered straight into the heap-held Prepared because the build needs its geometry to
        // outlive it; moving the unique_ptr later leaves that geometry where it is.
        p.input = gatherSceneNavInput(world(), object().scene(), boundsMin, boundsMax);
        if (p.input.error.empty())
            p.build.emplace(settings(), p.input.walkable, p.input.obstacles);
        else
            p.done = true;  // the wake's build reports the fault, as without a load
        if (steps) --steps; // reading the scene costs about a step
    }
    Prepared& p = *state_.prepared;
    if (!p.done) {
        const int before = p.build->stepsTaken();
        p.done = p.build->buildSteps(steps);
        // Charges the caller only for steps really taken, which may be fewer than offered when the
        // build ends; the min keeps the unsigned count from wrapping.
        steps -= std::min(steps, std::size_t(p.build->stepsTaken() - before));
    }
    return p.done;
}

double NavMeshSurface::preparedFraction() const {
    const Prepared* p = state_.prepared.get();
    if (!p || !p->build) return p ? 1 : 0;
    if (p->done) return 1;
    // The extra 1 on both sides counts the reading of the scene: with 9 build steps, 4 of them
    // taken, this gives 5 / 10.
    return double(p->build->stepsTaken() + 1) / double(p->build->stepCount() + 1);
}

std::unique_ptr<NavMeshSurface::Prepared> NavMeshSurface::takePrepared(const SceneNavInput& input) {
    // Moved out before the checks, so prepared work gets one chance: if it is unfinished or its
    // input differs, it is freed here and the caller builds from scratch.
    std::unique_ptr<Prepared> p = std::move(state_.prepared);
    if (!p || !p->done || !p->build || p->input != input) return nullptr;
    return p;
}

bool NavMeshSurface::build() {
    state_.built = true;
    state_.mesh.reset();
    SceneNavInput input = gatherSceneNavInput(world(), object().scene(), boundsMin, boundsMax);
    if (input.error.empty()) {
        std::unique_ptr<Prepared> prepared = takePrepared(input);
        // A prepared build that failed also comes this way, and its finish supplies the error
        // without a second attempt. The local pointer keeps the input alive until finish returns.
        NavMeshBuildResult result =
            prepared ? prepared->build->finish()
                     : NavMesh::build(settings(), input.walkable, input.obstacles);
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
    // Only marks the mesh as stale, leaving the cost to the first mesh() call. The prepared build
    // is kept, as that call may still use it.
    state_.built = false; // the scene may have changed while the surface was off
    world().system<Navigation>().add(*this);
}

void NavMeshSurface::onDisable() {
    if (state_.navigation) state_.navigation->remove(*this);
    state_.mesh.reset();
    state_.prepared.reset();
}

} // namespace engine
