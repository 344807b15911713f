/*
 * Builds Detour tiles from walkable triangles and obstacles by running Recast's steps over a grid
 * of tiles. The constructor checks the input, fixes the grid and the shared configuration, and
 * marks triangles by slope; after that the build methods only read this state and keep their
 * working data in locals or in the caller's objects. A tile goes through two stages: voxels,
 * filters, erosion and regions first, then outlines, polygons, height detail and packing. The
 * compact height field carries the result of the first stage to the second. Tiles may be built
 * only if error() is empty after construction.
 */
#include "engine/navigation/NavTileBuilder.h"

#include "engine/navigation/NavObstacleRaster.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace engine::nav {
namespace {

// Cells along a tile's side: large enough that borders cost little, small enough that a tile
// of detailed ground stays far below Detour's 65535 vertices.
constexpr int kTileCells = 128;
// Limit on columns times rows, tested in layOut. A square area can have 64 x 64 tiles, which is
// 8192 cells a side, or 2048 units with cells of 0.25.
constexpr int kMaxTiles = 4096;
// Detour's own limit per polygon is also 6; packing fails for a larger value.
constexpr int kVertsPerPolygon = 6;
// Detour's default query filter skips polygons without a flag bit, so walkable ones need at least
// one.
constexpr unsigned short kWalkableFlag = 1;

// Keeps Recast's first error message, so a failed build can say what went wrong.
class BuildContext : public rcContext {
public:
    // Logging must be on for doLog to be reached; the timers are not read here, so they are off.
    BuildContext() : rcContext(true) { enableTimer(false); }
    const std::string& message() const { return message_; }

protected:
    void doLog(const rcLogCategory category, const char* text, const int length) override {
        if (category == RC_LOG_ERROR && message_.empty()) message_.assign(text, length);
    }

private:
    std::string message_;
};

// The free function is a template argument, so the deleter holds no state, and the early returns
// in the build steps release what Recast allocated.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* object) const { Free(object); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast reads the vertices as a flat float array.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float));

// Reports a failed step of tile (x, z), with Recast's own message when it gave one.
auto failWith(const BuildContext& context, int x, int z, std::string& error) {
    // Returns false so that a step can end with "return fail(...)". It holds the context and error
    // by reference and must not outlive them.
    return [&context, x, z, &error](const char* step) {
        error = "tile (" + std::to_string(x) + ", " + std::to_string(z) + "): " + step;
        if (!context.message().empty()) error += ": " + context.message();
        return false;
    };
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Detour allocates tile data with its own allocator, so plain delete would not match.
void DetourFree::operator()(unsigned char* data) const {
    dtFree(data);
}
void CompactHeightfieldFree::operator()(rcCompactHeightfield* field) const {
    rcFreeCompactHeightfield(field);
}

// The geometry is held by reference and the obstacles as a span: both must outlive the builder and
// stay unchanged, since areas_ is matched to the triangles by position. If a check fails, columns
// and rows stay 0.
NavTileBuilder::NavTileBuilder(const NavMeshSettings& settings, const NavGeometry& walkable,
                               std::span<const NavObstacle> obstacles)
    : walkable_(walkable), obstacles_(obstacles) {
    if (validate(settings)) layOut(settings);
}

// Reports the first problem found. Tests are written as !(a > b) so that NaN fails them too, and
// the cell sizes come first because later tests divide by them.
bool NavTileBuilder::validate(const NavMeshSettings& s) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f))
        error_ = "cell size and cell height must be positive";
    else if (!(s.agentHeight >= 3.0f * s.cellHeight))
        error_ = "agent height must be at least three cell heights";
    // Recast keeps heights in 13 bits; more cells would also overflow the int they are cast to.
    else if (!(s.agentHeight / s.cellHeight < 8192.0f) || !(s.maxClimb / s.cellHeight < 8192.0f))
        error_ = "agent height and max climb must each be below 8192 cell heights";
    else if (!(s.agentRadius >= 0.0f) || s.agentRadius / s.cellSize >= 250.0f)
        error_ = "agent radius must be at least 0 and below 250 cells";
    else if (!(s.maxClimb >= 0.0f))
        error_ = "max climb must not be negative";
    else if (!(s.maxSlope >= 0.0f && s.maxSlope < 90.0f))
        error_ = "max slope must be from 0 up to (not including) 90 degrees";
    else if (walkable_.triangleCount() == 0 || walkable_.indices.size() % 3 != 0)
        error_ = "the walkable geometry has no triangles (or an index count not a multiple of 3)";
    if (!error_.empty()) return false;
    const int vertexCount = static_cast<int>(walkable_.vertices.size());
    // Recast and markWalkableTriangles index the vertices without checking, so a bad index must be
    // stopped here.
    for (int index : walkable_.indices) {
        if (index < 0 || index >= vertexCount) {
            error_ = "the walkable geometry has index " + std::to_string(index) + " but " +
                     std::to_string(vertexCount) + " vertices";
            return false;
        }
    }
    // Vertices that no triangle uses are checked as well, because layOut takes its bounds from the
    // whole array.
    for (glm::vec3 vertex : walkable_.vertices) {
        if (!finite(vertex)) {
            error_ = "the walkable geometry has a vertex that is not a finite number";
            return false;
        }
    }
    return true;
}

void NavTileBuilder::layOut(const NavMeshSettings& s) {
    // Starting from inverted extremes lets the first vertex replace both; validate has made sure
    // there is one.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (glm::vec3 vertex : walkable_.vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    // Headroom above the highest ground keeps obstacles that block an agent's head.
    low.y -= s.cellHeight;
    high.y += s.agentHeight + s.maxClimb;
    for (int axis = 0; axis < 3; ++axis) {
        // Bounds count axis by axis, and only where max is above min. With min (-10, 0, -10) and
        // max (10, 0, 10), x and z are fixed while y still follows the ground, headroom included.
        if (s.boundsMax[axis] > s.boundsMin[axis]) {
            low[axis] = s.boundsMin[axis];
            high[axis] = s.boundsMax[axis];
        }
    }
    // A started cell counts as a whole one: a width of 12.3 with cells of 0.5 gives 24.6, so 25
    // cells.
    const double cellsX = std::ceil((high.x - low.x) / s.cellSize);
    const double cellsZ = std::ceil((high.z - low.z) / s.cellSize);
    // Ground without width, such as a single wall along an axis, ends here with 0 cells; the
    // negated form also catches NaN.
    if (!(cellsX >= 1.0 && cellsZ >= 1.0)) {
        error_ = "the build area is smaller than one cell";
        return;
    }
    // 300 cells make 300 / 128 = 2.34, so 3 columns, the last one only 44 cells wide.
    const double columns = std::ceil(cellsX / kTileCells);
    const double rows = std::ceil(cellsZ / kTileCells);
    if (columns * rows > kMaxTiles) {
        // Printed as floating point: vast bounds give counts beyond any integer type.
        std::ostringstream need;
        need << "the build area needs " << std::setprecision(6) << columns << " x " << rows
             << " tiles, more than " << kMaxTiles << "; use larger cells or smaller bounds";
        error_ = need.str();
        return;
    }
    // These casts cannot overflow: the tile limit above caps a side at 4096 x 128 = 524288 cells.
    cellsX_ = static_cast<int>(cellsX);
    cellsZ_ = static_cast<int>(cellsZ);
    columns_ = static_cast<int>(columns);
    rows_ = static_cast<int>(rows);

    rcConfig& config = config_;
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.maxSlope;
    // Rounding favours the agent's clearance: height and radius go up, climb goes down. With cell
    // height 0.2 and cell size 0.3, a height of 1.5 becomes 8 cells, a climb of 0.5 becomes 2 and
    // a radius of 0.5 becomes 2.
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(s.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / config.cs));
    // 12 world units in cells, 48 for cells of 0.25. Cells larger than 12 units give 0, which
    // Recast takes as no limit.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas are counts of cells, so they shrink on the ground with the cell size: 64 cells
    // of 0.25 cover 4 square units.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kVertsPerPolygon;
    // Denser height samples than Recast's usual six cells keep agents' feet near bumpy ground.
    config.detailSampleDist = 3.0f * config.cs;
    config.detailSampleMaxError = config.ch;
    config.tileSize = kTileCells;
    // Erosion reaches walkableRadius cells inward from a field's edge; the 3 extra cells keep that
    // edge effect clear of the tile itself.
    config.borderSize = config.walkableRadius + 3;
    for (int axis = 0; axis < 3; ++axis) {
        config.bmin[axis] = low[axis];
        config.bmax[axis] = high[axis];
    }
    markWalkableTriangles(s.maxSlope);
}

// Runs once for the whole geometry, and the tiles share the result. Steep triangles are marked,
// not dropped, so they still become solid voxels.
void NavTileBuilder::markWalkableTriangles(float maxSlope) {
    const float minUp = std::cos(glm::radians(maxSlope));
    const auto& v = walkable_.vertices;
    const auto& i = walkable_.indices;
    areas_.resize(walkable_.triangleCount());
    for (std::size_t t = 0; t < areas_.size(); ++t) {
        const glm::vec3 normal =
            glm::cross(v[i[3 * t + 1]] - v[i[3 * t]], v[i[3 * t + 2]] - v[i[3 * t]]);
        const float length = glm::length(normal);
        // For 45 degrees minUp is 0.707. The absolute value makes the winding irrelevant, and
        // comparing against minUp * length avoids dividing by the zero length of a degenerate
        // triangle.
        const bool flatEnough = length > 0.0f && std::abs(normal.y) >= minUp * length;
        areas_[t] = flatEnough ? RC_WALKABLE_AREA : RC_NULL_AREA;
    }
}

// A tile covers tileSize cells (fewer in the last column and row, so the mesh ends at the
// bounds) plus a border on every side, so erosion and regions see past the tile's edge.
rcConfig NavTileBuilder::tileConfig(int x, int z) const {
    rcConfig c = config_;
    // With 300 cells across and a border of 5, tile 2 has min(128, 300 - 256) = 44 cells and a
    // field 54 wide.
    const int cellsX = std::min(c.tileSize, cellsX_ - x * c.tileSize);
    const int cellsZ = std::min(c.tileSize, cellsZ_ - z * c.tileSize);
    c.width = cellsX + 2 * c.borderSize;
    c.height = cellsZ + 2 * c.borderSize;
    // Counted in whole cells from the grid's origin, so the cells of neighbouring tiles line up.
    // The y bounds stay those of the whole grid, which keeps voxel heights equal across tile
    // edges.
    c.bmin[0] = config_.bmin[0] + (x * c.tileSize - c.borderSize) * c.cs;
    c.bmin[2] = config_.bmin[2] + (z * c.tileSize - c.borderSize) * c.cs;
    c.bmax[0] = c.bmin[0] + c.width * c.cs;
    c.bmax[2] = c.bmin[2] + c.height * c.cs;
    return c;
}

bool NavTileBuilder::buildTile(int x, int z, NavTile& tile, std::string& error) const {
    NavTileRegions regions;
    // finishTile dereferences regions.open, so it must not run after a failed first half.
    return buildRegions(x, z, regions, error) && finishTile(regions, tile, error);
}

bool NavTileBuilder::buildRegions(int x, int z, NavTileRegions& regions, std::string& error) const {
    // Clears earlier content, so open stays null if a step below fails.
    regions = NavTileRegions{x, z, nullptr};
    const rcConfig c = tileConfig(x, z);
    BuildContext context;
    auto fail = failWith(context, x, z, error);

    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
        return fail("could not allocate the height field");
    // The whole geometry is passed for each tile; Recast clips the triangles to the field's
    // bounds.
    if (!rcRasterizeTriangles(&context, &walkable_.vertices[0].x,
                              static_cast<int>(walkable_.vertices.size()), walkable_.indices.data(),
                              areas_.data(), static_cast<int>(areas_.size()), *solid,
                              c.walkableClimb))
        return fail("could not rasterise the ground");
    // Obstacles go in after the ground, so they merge with its spans, and before the filters, so
    // those see them. The first filter can make a low unwalkable span walkable again; the next two
    // remove ledges and places without headroom, so they must follow it.
    rasterizeObstacles(context, obstacles_, *solid, c.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);

    NavTileRegions::Open open(rcAllocCompactHeightfield());
    if (!open ||
        !rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *open))
        return fail("could not build the compact height field");
    // The compact field has its own copy of what is needed, so the voxels can go before the next
    // steps allocate memory.
    solid.reset();
    // Erosion comes before the regions, so the outlines traced from them already keep the agent's
    // centre a radius away from walls.
    if (c.walkableRadius > 0 && !rcErodeWalkableArea(&context, c.walkableRadius, *open))
        return fail("could not keep the agent radius clear");
    // rcBuildRegions grows its regions from the distance field, so that must exist first. Cells in
    // the border get border regions, which do not become polygons.
    if (!rcBuildDistanceField(&context, *open) ||
        !rcBuildRegions(&context, *open, c.borderSize, c.minRegionArea, c.mergeRegionArea))
        return fail("could not split the walkable area into regions");

    regions.open = std::move(open);
    return true;
}

bool NavTileBuilder::finishTile(const NavTileRegions& regions, NavTile& tile,
                                std::string& error) const {
    const int x = regions.x;
    const int z = regions.z;
    // Reset first, so a tile without walkable ground returns true with null data and size 0.
    tile = NavTile{x, z, nullptr, 0, 0};
    const rcConfig c = tileConfig(x, z);
    rcCompactHeightfield& open = *regions.open; // Recast reads it, though not through const
    BuildContext context;
    auto fail = failWith(context, x, z, error);

    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, open, c.maxSimplificationError, c.maxEdgeLen, *contours))
        return fail("could not trace the region outlines");
    // Nothing to walk on is a valid result, not a failure.
    if (contours->nconts == 0) return true;

    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, c.maxVertsPerPoly, *polygons))
        return fail("could not build polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    // The detail step samples heights from the compact field, which is why the regions must keep
    // it until now.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, open, c.detailSampleDist,
                                          c.detailSampleMaxError, *detail))
        return fail("could not build the height detail");
    if (polygons->npolys == 0) return true;
    // Recast puts the surface at the top of the voxel holding the ground, and lifts the detail
    // samples a further cell; lower both to the middle of that voxel, so agents stand on the
    // ground rather than up to two cells above it.
    const float cornerDrop = 0.5f * c.ch;
    // With ch = 0.2, ground in the voxel from 1.0 to 1.2 gives corners at 1.2 and samples at 1.4.
    // Lowering them by 0.1 and 0.3 brings both to 1.1.
    for (int i = 0; i < detail->nverts; ++i)
        detail->verts[3 * i + 1] -= c.ch + cornerDrop;
    // Detour uses 16-bit vertex indices and would refuse the tile without a reason; this check
    // supplies one.
    if (polygons->nverts >= 0xffff) return fail("too many vertices; use larger cells");

    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Zeroed, so the fields not set below, such as those for off-mesh links, mean none. The
    // pointers are only borrowed: Detour copies the arrays into its own block.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Converted back from the rounded cell counts, so an agent height of 1.5 stored as 8 cells of
    // 0.2 becomes 1.6.
    params.walkableHeight = c.walkableHeight * c.ch;
    params.walkableRadius = c.walkableRadius * c.cs;
    params.walkableClimb = c.walkableClimb * c.ch;
    params.tileX = x;
    // Detour calls the second grid axis y; here it is the world's z.
    params.tileY = z;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    // Polygon corners are stored as cell offsets from bmin, so moving the bounds lowers them all
    // without touching the vertices.
    params.bmin[1] -= cornerDrop;
    params.bmax[1] -= cornerDrop;
    params.cs = c.cs;
    params.ch = c.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &tile.size))
        return fail("could not pack the tile for Detour");
    // The tile takes ownership of the block, which DetourFree releases.
    tile.data.reset(data);
    tile.polygons = polygons->npolys;
    return true;
}

} // namespace engine::nav
