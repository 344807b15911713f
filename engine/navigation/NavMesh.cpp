/*
 * Builds a tiled Detour mesh and answers position and path queries on it. NavMeshBuild makes each
 * tile in two steps, so a caller can spread the work, and finish() then hands the tiles to Detour
 * and returns the NavMesh or an error. Queries start from locate(), which pairs a point with the
 * polygon it stands on; moves and paths work from such pairs. Search limits that run out lead to a
 * Partial path or a fresh placement, not to an error.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavTileBuilder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <limits>

namespace engine {
namespace {

// Search limits: a path across a 200 m map visits a few thousand polygons at most.
constexpr int kSearchNodes = 8192;
// The size of the polygon buffer for one path; a search that fills it gives a Partial path.
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxCorners = 512;
// A single move that crosses more polygons than this is placed afresh at its target instead.
constexpr int kMaxVisited = 32;
// A target further than this (x, z) from the mesh is off it, even when a point near it is found.
constexpr float kOnMeshTolerance = 0.01f;
// Detour packs tile, polygon and salt into 32 bits; the salt needs at least 10.
constexpr unsigned kRefBits = 22;

// The smallest number of bits that can number count things: 1 needs 0, 5 needs 3, 8 needs 3. The
// count must not exceed 2^31, or the shift would leave the range of unsigned.
unsigned bitsFor(unsigned count) {
    unsigned bits = 0;
    while ((1u << bits) < count)
        ++bits;
    return bits;
}

// Detour takes points as three floats in a row, which is how glm stores x, y and z. The pointer is
// good only as long as the vector lives.
const float* raw(const glm::vec3& v) {
    return &v.x;
}
float* raw(glm::vec3& v) {
    return &v.x;
}

// Memory from Detour's allocator has to go back through Detour's own free function, not delete.
struct NavMeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryFree {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

} // namespace

// The query keeps a pointer to the mesh, so it is declared after it and destroyed first. Either
// allocation can give null, which finish() checks before use.
struct NavMesh::Impl {
    NavMeshSettings settings;
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh{dtAllocNavMesh()};
    std::unique_ptr<dtNavMeshQuery, NavQueryFree> query{dtAllocNavMeshQuery()};
    dtQueryFilter filter;
    int polygons = 0;
};

// The special members are defined here because Impl is incomplete in the header. A moved-from
// NavMesh has no Impl, so only assign to it or destroy it.
NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

NavMeshBuildResult NavMesh::build(const NavMeshSettings& settings, const NavGeometry& walkable,
                                  std::span<const NavObstacle> obstacles) {
    NavMeshBuild build(settings, walkable, obstacles);
    // The step limit is out of reach, so this one call runs until the last tile or the first
    // error.
    build.buildSteps(std::numeric_limits<std::size_t>::max());
    return build.finish();
}

// State of a build between calls. The builder must stay declared before error, which is
// initialised from it; an error found at construction makes buildSteps return at once.
struct NavMeshBuild::Impl {
    NavMeshSettings settings;
    nav::NavTileBuilder builder;
    int next = 0;                            // tiles done, row by row
    std::optional<nav::NavTileRegions> half; // of the next tile, once its first step is taken
    std::vector<nav::NavTile> tiles;
    int mostPolygons = 0;
    std::string error;

    Impl(const NavMeshSettings& s, const NavGeometry& walkable,
         std::span<const NavObstacle> obstacles)
        : settings(s), builder(s, walkable, obstacles), error(builder.error()) {}
    int count() const { return builder.columns() * builder.rows(); }
};

NavMeshBuild::NavMeshBuild(const NavMeshSettings& settings, const NavGeometry& walkable,
                           std::span<const NavObstacle> obstacles)
    : impl_(std::make_unique<Impl>(settings, walkable, obstacles)) {}
NavMeshBuild::~NavMeshBuild() = default;

int NavMeshBuild::stepCount() const {
    return 2 * impl_->count();
}
int NavMeshBuild::stepsTaken() const {
    // An odd number means a tile has its regions but is not finished yet.
    return 2 * impl_->next + (impl_->half ? 1 : 0);
}

// Alternates between the two steps of a tile: without a half it makes the regions and keeps them,
// with one it finishes the tile and moves on. Returns true once there is nothing left to do,
// whether through success or an error.
bool NavMeshBuild::buildSteps(std::size_t steps) {
    Impl& b = *impl_;
    for (std::size_t n = 0; n < steps && b.error.empty() && b.next < b.count(); ++n) {
        if (!b.half) {
            b.half.emplace();
            // Tiles run row by row: with 3 columns, tile 4 is x = 1, z = 1.
            const int x = b.next % b.builder.columns();
            const int z = b.next / b.builder.columns();
            if (!b.builder.buildRegions(x, z, *b.half, b.error)) break;
            continue;
        }
        nav::NavTile tile;
        const bool built = b.builder.finishTile(*b.half, tile, b.error);
        b.half.reset();
        ++b.next;
        if (!built) break;
        // A tile with nothing walkable has no data; it counts as done but is not stored.
        if (!tile.data) continue;
        // Detour reserves the same number of polygon bits for each tile, so the fullest tile
        // decides.
        b.mostPolygons = std::max(b.mostPolygons, tile.polygons);
        b.tiles.push_back(std::move(tile));
    }
    return !b.error.empty() || b.next == b.count();
}

// Call it once, after buildSteps has returned true: the tiles are given away to the mesh, so a
// second call finds none.
NavMeshBuildResult NavMeshBuild::finish() {
    Impl& b = *impl_;
    auto failure = [](std::string why) {
        return NavMeshBuildResult{std::nullopt, "navigation mesh: " + std::move(why)};
    };
    if (!b.error.empty()) return failure(b.error);
    if (b.tiles.empty())
        return failure("nothing is walkable (check the ground, its slope and the obstacles)");

    // Bits are counted over the whole grid, empty tiles included. 6 tiles with at most 40 polygons
    // need 3 + 6 = 9 bits, and the limits passed to Detour become 8 and 64.
    const unsigned tileBits = bitsFor(static_cast<unsigned>(b.count()));
    const unsigned polygonBits = bitsFor(static_cast<unsigned>(b.mostPolygons));
    if (tileBits + polygonBits > kRefBits)
        return failure("too many tiles and polygons for Detour; use larger cells");

    auto impl = std::make_unique<NavMesh::Impl>();
    impl->settings = b.settings;
    dtNavMeshParams params{};
    dtVcopy(params.orig, b.builder.origin());
    params.tileWidth = b.builder.tileWidth();
    params.tileHeight = b.builder.tileWidth();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polygonBits;
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params)))
        return failure("Detour could not set up the tile grid");
    for (nav::NavTile& tile : b.tiles) {
        if (dtStatusFailed(
                impl->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
            return failure("Detour rejected tile (" + std::to_string(tile.x) + ", " +
                           std::to_string(tile.z) + ")");
        // Released only after addTile succeeded; on failure the tile still owns its data and frees
        // it.
        tile.data.release(); // the mesh frees it now
        impl->polygons += tile.polygons;
    }
    b.tiles.clear();
    // Comes after the null check of the mesh, because the query stores the pointer it is given
    // here.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kSearchNodes)))
        return failure("Detour could not set up its path search");
    return NavMeshBuildResult{NavMesh(std::move(impl)), {}};
}

const NavMeshSettings& NavMesh::settings() const {
    return impl_->settings;
}
int NavMesh::polygonCount() const {
    return impl_->polygons;
}

NavLocation NavMesh::locate(glm::vec3 point) const {
    NavLocation location;
    dtPolyRef polygon = 0;
    float nearest[3];
    impl_->query->findNearestPoly(raw(point), raw(impl_->settings.queryExtents), &impl_->filter,
                                  &polygon, nearest);
    // Zero covers both a failed search and an empty one. It is tested before nearest is read,
    // which is not set in that case.
    if (polygon == 0) return location;
    // Detour clamps the search box to a tile's bounds, so a point past the edge of a tile can
    // find that edge from afar; keep only points within the extents.
    const glm::vec3 found(nearest[0], nearest[1], nearest[2]);
    // The small margin keeps points that lie right at the extents from being lost to rounding. The
    // test is per axis, so the reach is a box, not a sphere.
    const glm::vec3 reach = impl_->settings.queryExtents + glm::vec3(1e-3f);
    if (glm::any(glm::greaterThan(glm::abs(found - point), reach))) return location;
    location.polygon = polygon;
    location.position = found;
    return location;
}

std::optional<glm::vec3> NavMesh::nearestPoint(glm::vec3 point) const {
    const NavLocation location = locate(point);
    if (!location) return std::nullopt;
    return location.position;
}

NavLocation NavMesh::moveAlongSurface(const NavLocation& from, glm::vec3 target) const {
    const dtNavMeshQuery& query = *impl_->query;
    const auto start = static_cast<dtPolyRef>(from.polygon);
    // A location from before a rebuild, or from nowhere, is placed afresh.
    if (!impl_->mesh->isValidPolyRef(start)) return locate(target);

    std::array<dtPolyRef, kMaxVisited> visited{};
    int visitedCount = 0;
    NavLocation moved;
    const dtStatus status =
        query.moveAlongSurface(start, raw(from.position), raw(target), &impl_->filter,
                               raw(moved.position), visited.data(), &visitedCount, kMaxVisited);
    // When the buffer is too small, the last visited polygon is not the one where the move ended,
    // so the pair would not match. Placing at the target avoids that.
    if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || visitedCount == 0)
        return locate(target);
    // Detour lists the visited polygons in order from the start, so the last one holds the end
    // point.
    moved.polygon = visited[visitedCount - 1];

    // Points exactly on a polygon's edge can miss its detail triangles; fall back to the
    // closest point of the polygon, which always has a height.
    float height = 0.0f;
    // Detour's move leaves the height unprojected, so it is looked up here; without this the agent
    // would drift off the surface on slopes.
    if (dtStatusSucceed(
            query.getPolyHeight(visited[visitedCount - 1], raw(moved.position), &height))) {
        moved.position.y = height;
    } else {
        glm::vec3 closest;
        if (dtStatusSucceed(query.closestPointOnPoly(visited[visitedCount - 1], raw(moved.position),
                                                     raw(closest), nullptr)))
            moved.position.y = closest.y;
    }
    return moved;
}

NavPath NavMesh::computePath(glm::vec3 from, glm::vec3 to) const {
    NavPath path;
    const NavLocation start = locate(from);
    const NavLocation end = locate(to);
    // Either end off the mesh gives the default path, with no corners and no length.
    if (!start || !end) return path;

    const dtNavMeshQuery& query = *impl_->query;
    std::vector<dtPolyRef> polygons(kMaxPathPolygons);
    int polygonCount = 0;
    const dtStatus found =
        query.findPath(static_cast<dtPolyRef>(start.polygon), static_cast<dtPolyRef>(end.polygon),
                       raw(start.position), raw(end.position), &impl_->filter, polygons.data(),
                       &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) return path;

    // Detour flags a search that stopped short, but a full buffer or a last polygon that is
    // not the target's also means the target was not reached.
    const dtPolyRef last = polygons[polygonCount - 1];
    bool reached = last == end.polygon && !dtStatusDetail(found, DT_PARTIAL_RESULT) &&
                   !dtStatusDetail(found, DT_BUFFER_TOO_SMALL);
    glm::vec3 endPoint = end.position;
    // The corridor ends short of the target, so the path is aimed at the point of its last polygon
    // closest to it.
    if (!reached) query.closestPointOnPoly(last, raw(end.position), raw(endPoint), nullptr);

    std::vector<glm::vec3> corners(kMaxCorners);
    int cornerCount = 0;
    const dtStatus straightened =
        query.findStraightPath(raw(start.position), raw(endPoint), polygons.data(), polygonCount,
                               raw(corners[0]), nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(straightened) || cornerCount == 0) return path;
    if (dtStatusDetail(straightened, DT_BUFFER_TOO_SMALL)) reached = false;
    // Cuts off the unused part of the buffer, since callers take the size of corners as the number
    // of corners.
    corners.resize(cornerCount);

    // Only x and z count, so a target above or below the surface can still be Complete. One 0.02
    // to the side gives 0.0004 against a limit of 0.0001 and is Partial.
    const glm::vec3 offset = to - end.position;
    const bool targetOnMesh =
        offset.x * offset.x + offset.z * offset.z <= kOnMeshTolerance * kOnMeshTolerance;
    path.status = reached && targetOnMesh ? NavPathStatus::Complete : NavPathStatus::Partial;
    for (int i = 1; i < cornerCount; ++i)
        path.length += glm::distance(corners[i - 1], corners[i]);
    path.corners = std::move(corners);
    return path;
}

} // namespace engine
