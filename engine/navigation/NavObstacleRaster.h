#pragma once
// Internal to the mesh build: writes obstacles into a Recast height field as solid, unwalkable
// columns, so the filters and the erosion treat them like any tall wall.
#include "engine/navigation/NavGeometry.h"

#include <recastnavigation/Recast.h>

#include <span>

namespace engine::nav {

// Blocks every cell the obstacles touch, from each obstacle's bottom to its top over that cell.
// mergeThreshold (voxels) lets a column that ends within a step of the ground stay walkable.
void rasterizeObstacles(rcContext& context, std::span<const NavObstacle> obstacles,
                        rcHeightfield& field, int mergeThreshold);

} // namespace engine::nav
