#pragma once
// Internal to the mesh build: the Recast pipeline, run tile by tile over a square grid so a
// large map stays within Detour's per-tile limits and each tile is cheap to build.
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/Recast.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::nav {

struct DetourFree {
    void operator()(unsigned char* data) const;
};
using DetourData = std::unique_ptr<unsigned char, DetourFree>;
struct CompactHeightfieldFree {
    void operator()(rcCompactHeightfield* field) const;
};

// One built tile, ready for dtNavMesh::addTile. A tile with nothing walkable has no data.
struct NavTile {
    int x = 0;
    int z = 0;
    DetourData data;
    int size = 0;
    int polygons = 0;
};

// A tile half built: its walkable area split into regions, ready to be outlined and packed.
struct NavTileRegions {
    int x = 0;
    int z = 0;
    using Open = std::unique_ptr<rcCompactHeightfield, CompactHeightfieldFree>;
    Open open;
};

class NavTileBuilder {
public:
    // Checks the inputs and lays out the grid; error() is set when they cannot be built.
    NavTileBuilder(const NavMeshSettings& settings, const NavGeometry& walkable,
                   std::span<const NavObstacle> obstacles);

    const std::string& error() const { return error_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const float* origin() const { return config_.bmin; }
    float tileWidth() const { return config_.tileSize * config_.cs; }

    // Runs the pipeline for tile (x, z). Returns false with a message in error on failure.
    bool buildTile(int x, int z, NavTile& tile, std::string& error) const;
    // The same in two halves of about equal cost: up to the regions, then the rest.
    bool buildRegions(int x, int z, NavTileRegions& regions, std::string& error) const;
    bool finishTile(const NavTileRegions& regions, NavTile& tile, std::string& error) const;

private:
    bool validate(const NavMeshSettings& settings);
    void layOut(const NavMeshSettings& settings);
    void markWalkableTriangles(float maxSlope);
    rcConfig tileConfig(int x, int z) const;

    const NavGeometry& walkable_;
    std::span<const NavObstacle> obstacles_;
    std::vector<unsigned char> areas_; // per triangle: walkable or not, by slope
    rcConfig config_{};                // shared values; bmin/bmax cover the whole grid
    int cellsX_ = 0;                   // whole grid, in cells
    int cellsZ_ = 0;
    int columns_ = 0; // in tiles
    int rows_ = 0;
    std::string error_;
};

} // namespace engine::nav
