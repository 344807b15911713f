/*
 * Tests numbers and vectors against the limits of an extent and throws a FieldError that gives the
 * allowed range and the value received. Both vector overloads put every axis through the same
 * scalar test, and the error shows the whole vector. Nothing is clamped or changed.
 */
#include "engine/core/Extent.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

// Both ends are included: Size takes 0 and 10000 but not -0.5. NaN fails these comparisons, so
// only Any lets it through.
bool within(Extent extent, float v) {
    switch (extent) {
    case Extent::Any:
        return true;
    case Extent::Coordinate:
        return std::abs(v) <= kMostCoordinate;
    case Extent::Size:
        return v >= 0 && v <= kMostSize;
    case Extent::Scale:
        return std::abs(v) <= kMostScale;
    }
    return false;
}

// The limits are written out by hand here, so a change to a kMost constant needs its text changed
// too.
const char* expected(Extent extent) {
    switch (extent) {
    case Extent::Coordinate:
        return "a coordinate from -100000 to 100000 m";
    case Extent::Size:
        return "a size from 0 to 10000 m";
    case Extent::Scale:
        return "a scale from -10000 to 10000";
    case Extent::Any:
        break;
    }
    return "a number";
}

[[noreturn]] void refuse(Extent extent, const std::string& got) {
    throw FieldError(std::string("expected ") + expected(extent) + ", got " + got);
}

std::string text(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

void checkExtent(Extent extent, float value) {
    if (!within(extent, value)) refuse(extent, text(value));
}

void checkExtent(Extent extent, Vec2 value) {
    if (!within(extent, value.x) || !within(extent, value.y))
        refuse(extent, "[" + text(value.x) + ", " + text(value.y) + "]");
}

void checkExtent(Extent extent, Vec3 value) {
    for (int i = 0; i < 3; ++i)
        if (!within(extent, value[i]))
            refuse(extent, "[" + text(value.x) + ", " + text(value.y) + ", " + text(value.z) + "]");
}

} // namespace engine
