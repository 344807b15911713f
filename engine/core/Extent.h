#pragma once
// What a world can hold, for every position, size and radius that data gives: far enough for
// any scene, near enough that grid cells, texels and distances worked out from them always fit
// an int. A value outside fails the load with the file, the object and the field.
//
//   Coordinate  a position along any axis, within 100 km of the origin
//   Size        a length, radius or height, from 0 to 10 km
//   Scale       a scale factor along any axis, within -10000 to 10000
#include "engine/core/FieldType.h"
#include "engine/core/Math.h"

namespace engine {

enum class Extent { Any, Coordinate, Size, Scale };

inline constexpr float kMostCoordinate = 1e5f;
inline constexpr float kMostSize = 1e4f;
inline constexpr float kMostScale = 1e4f;

// Throws FieldError saying what was expected when `value` lies outside the extent.
void checkExtent(Extent extent, float value);
void checkExtent(Extent extent, Vec2 value);
void checkExtent(Extent extent, Vec3 value);

} // namespace engine
