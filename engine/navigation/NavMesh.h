#pragma once
// The navigation mesh: built once from walkable ground and obstacles (Recast), then asked for
// points on it and paths across it (Detour). Queries are not thread-safe: use one mesh from
// one thread at a time.
#include "engine/navigation/NavGeometry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// How the mesh is built. The defaults suit deer-sized agents on an open map of a few hundred
// metres; smaller cells follow the ground more closely and cost more to build.
struct NavMeshSettings {
    float agentRadius = 0.5f; // clearance kept from walls and obstacles
    float agentHeight = 1.6f; // headroom needed to pass under something
    float maxClimb = 0.4f;    // highest step walked up or down
    float maxSlope = 45.0f;   // steepest walkable ground, in degrees
    float cellSize = 0.4f;    // horizontal voxel size
    float cellHeight = 0.2f;  // vertical voxel size
    // Area to build. An axis whose max is not above its min takes the walkable geometry's
    // extent (heights then reach agentHeight above the highest ground).
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    // Half size of the box searched around a query point to place it on the mesh.
    glm::vec3 queryExtents{2.0f, 4.0f, 2.0f};
};

enum class NavPathStatus {
    Complete, // ends at the target
    Partial,  // ends at the reachable point nearest to the target (island, off the mesh)
    Invalid,  // the start or the target could not be placed on the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // Straight path from the placed start to its end; empty when Invalid.
    std::vector<glm::vec3> corners;
    float length = 0.0f; // along the corners
};

// A point on the mesh and the polygon under it; agents keep one so each step starts from a
// known polygon. polygon is 0 when the point is not on the mesh.
struct NavLocation {
    glm::vec3 position{0.0f};
    std::uint64_t polygon = 0;
    explicit operator bool() const { return polygon != 0; }
};

struct NavMeshBuildResult;
class NavMeshBuild;

class NavMesh {
public:
    // Builds the mesh over settings' bounds. Fails (with a readable error) on bad settings, on
    // geometry with bad indices, when nothing is walkable, or when the area needs too many tiles.
    static NavMeshBuildResult build(const NavMeshSettings& settings, const NavGeometry& walkable,
                                    std::span<const NavObstacle> obstacles = {});

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    ~NavMesh();

    // The point of the mesh nearest to point, searched within settings().queryExtents.
    std::optional<glm::vec3> nearestPoint(glm::vec3 point) const;
    NavLocation locate(glm::vec3 point) const;
    // Slides from a location toward target (only x and z count), staying on the mesh; the
    // result's height is the mesh surface under it.
    NavLocation moveAlongSurface(const NavLocation& from, glm::vec3 target) const;
    // The straight path from `from` to `to`. Complete only when `to` lies on the mesh and is
    // reachable from `from`.
    NavPath computePath(glm::vec3 from, glm::vec3 to) const;

    const NavMeshSettings& settings() const;
    int polygonCount() const;

private:
    friend class NavMeshBuild;
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct NavMeshBuildResult {
    std::optional<NavMesh> mesh; // set on success
    std::string error;           // why the build failed; empty on success
};

// A mesh built a step at a time (two steps a tile), so that a costly build can be spread over
// frames by a counted amount of work; the tiles and the result are those of NavMesh::build.
// The geometry must outlive the build.
class NavMeshBuild {
public:
    NavMeshBuild(const NavMeshSettings& settings, const NavGeometry& walkable,
                 std::span<const NavObstacle> obstacles = {});
    ~NavMeshBuild();
    NavMeshBuild(const NavMeshBuild&) = delete;
    NavMeshBuild& operator=(const NavMeshBuild&) = delete;

    // Takes up to `steps` more steps; true once every tile is built or the build has failed.
    bool buildSteps(std::size_t steps);
    int stepCount() const;
    int stepsTaken() const;
    // The mesh, or why it could not be built, once buildSteps has returned true.
    NavMeshBuildResult finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
