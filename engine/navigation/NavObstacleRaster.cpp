/*
 * Turns boxes and cylinders into unwalkable voxel columns of a Recast height field. For one
 * obstacle at a time, its grown world box picks a range of cells, the vertical line through a
 * cell's centre gives the heights covered there, and that range is added to the field as a span.
 * Heights stay in world units until this last step, where they become voxel counts above the
 * field's floor.
 */
#include "engine/navigation/NavObstacleRaster.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine::nav {
namespace {

struct HeightRange {
    float low;
    float high;
};

// An obstacle grown by the half diagonal of a cell, so that testing cell centres blocks every
// cell the real obstacle touches (thin fences included).
class GrownObstacle {
public:
    // The conjugate stands in for the inverse, so the rotation must be a unit quaternion. A
    // cylinder stays upright whatever its rotation, with half_.x as radius and half_.y as half
    // height.
    GrownObstacle(const NavObstacle& obstacle, float growth) : obstacle_(obstacle) {
        const glm::mat3 axes = glm::mat3_cast(obstacle.rotation);
        inverse_ = glm::conjugate(obstacle.rotation);
        half_ = obstacle.halfExtents;
        if (obstacle.shape == NavObstacle::Shape::Cylinder) {
            half_.x += growth;
            reach_ = glm::vec3(half_.x, half_.y, half_.x);
            return;
        }
        // A box slab along axis a grows by the growth times the horizontal part of a.
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 axis = axes[i];
            // An upright axis (axis.y = 1) gains nothing, so the top keeps its true height; a
            // level one gains the full growth. The max keeps rounding past 1 from giving the root
            // of a negative number.
            half_[i] += growth * std::sqrt(std::max(0.0f, 1.0f - axis.y * axis.y));
        }
        reach_ =
            glm::abs(axes[0]) * half_.x + glm::abs(axes[1]) * half_.y + glm::abs(axes[2]) * half_.z;
    }

    glm::vec3 min() const { return obstacle_.center - reach_; }
    glm::vec3 max() const { return obstacle_.center + reach_; }

    // The heights the obstacle covers on the vertical line through (x, z).
    std::optional<HeightRange> over(float x, float z) const {
        const glm::vec3 offset(x - obstacle_.center.x, 0.0f, z - obstacle_.center.z);
        if (obstacle_.shape == NavObstacle::Shape::Cylinder) {
            if (glm::dot(offset, offset) > half_.x * half_.x) return std::nullopt;
            return HeightRange{obstacle_.center.y - half_.y, obstacle_.center.y + half_.y};
        }
        // Clip the vertical line against the box's three slabs in the box's own frame.
        const glm::vec3 origin = inverse_ * offset;
        const glm::vec3 up = inverse_ * glm::vec3(0.0f, 1.0f, 0.0f);
        float low = -std::numeric_limits<float>::infinity();
        float high = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 3; ++i) {
            // The line runs parallel to this slab: dividing would blow up, and the line is either
            // inside for its whole length or misses the box.
            if (std::abs(up[i]) < 1e-6f) {
                if (std::abs(origin[i]) > half_[i]) return std::nullopt;
                continue;
            }
            float a = (-half_[i] - origin[i]) / up[i];
            float b = (half_[i] - origin[i]) / up[i];
            if (a > b) std::swap(a, b);
            low = std::max(low, a);
            high = std::min(high, b);
        }
        // The slab intervals share no height, so the line passes beside the box.
        if (low > high) return std::nullopt;
        return HeightRange{obstacle_.center.y + low, obstacle_.center.y + high};
    }

private:
    NavObstacle obstacle_;
    glm::quat inverse_;
    glm::vec3 half_;
    glm::vec3 reach_;
};

int cellIndex(float coordinate, float origin, float cellSize, int count) {
    // Clamped as a float: an obstacle far outside the grid would overflow the int.
    const float index = std::floor((coordinate - origin) / cellSize);
    // With origin 0, cell size 0.5 and 10 cells, 1.7 gives cell 3, -3 gives 0 and 1000 gives 9.
    return static_cast<int>(std::clamp(index, 0.0f, float(count - 1)));
}

} // namespace

void rasterizeObstacles(rcContext& context, std::span<const NavObstacle> obstacles,
                        rcHeightfield& field, int mergeThreshold) {
    const float cs = field.cs;
    const float ch = field.ch;
    const float top =
        std::min((field.bmax[1] - field.bmin[1]) / ch, static_cast<float>(RC_SPAN_MAX_HEIGHT));
    for (const NavObstacle& obstacle : obstacles) {
        const GrownObstacle grown(obstacle, cs * std::sqrt(0.5f));
        const glm::vec3 lo = grown.min();
        const glm::vec3 hi = grown.max();
        if (hi.x < field.bmin[0] || lo.x > field.bmax[0] || hi.z < field.bmin[2] ||
            lo.z > field.bmax[2] || hi.y < field.bmin[1] || lo.y > field.bmax[1])
            continue;
        const int x0 = cellIndex(lo.x, field.bmin[0], cs, field.width);
        const int x1 = cellIndex(hi.x, field.bmin[0], cs, field.width);
        const int z0 = cellIndex(lo.z, field.bmin[2], cs, field.height);
        const int z1 = cellIndex(hi.z, field.bmin[2], cs, field.height);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const auto range =
                    grown.over(field.bmin[0] + (x + 0.5f) * cs, field.bmin[2] + (z + 0.5f) * cs);
                // A tilted box can leave the field's height range in some columns only. Without
                // this test the clamps below would squash such a range into a false span at the
                // floor or ceiling.
                if (!range || range->high < field.bmin[1] || range->low > field.bmax[1]) continue;
                const float low = std::clamp((range->low - field.bmin[1]) / ch, 0.0f, top);
                const float high = std::clamp((range->high - field.bmin[1]) / ch, 0.0f, top);
                const auto smin = static_cast<unsigned short>(std::floor(low));
                // The span is at least one voxel tall: a flat range from 4.0 to 4.0 becomes 4 to 5
                // instead of an empty span.
                const auto smax = static_cast<unsigned short>(
                    std::max(std::ceil(high), static_cast<float>(smin + 1)));
                // Recast merges overlapping spans and keeps the walkable mark if the tops differ
                // by at most mergeThreshold: with 2, ground at 10 survives an obstacle ending at
                // 12 but not one at 13.
                rcAddSpan(&context, field, x, z, smin, smax, RC_NULL_AREA, mergeThreshold);
            }
        }
    }
}

} // namespace engine::nav
