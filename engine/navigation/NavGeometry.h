#pragma once
// What a navigation mesh is built from: the walkable ground as a triangle soup, and the
// obstacles carved out of it. Scene components fill these from their colliders and terrain.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace engine {

// Triangles agents may walk on. Either winding is accepted: a triangle counts as ground when it
// is no steeper than the mesh's maxSlope.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices; // three per triangle, into vertices

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool operator==(const NavGeometry&) const = default;
    void append(const NavGeometry& other);

    // A level rectangle from min to max (x, z) at the given height.
    static NavGeometry flatGround(glm::vec2 min, glm::vec2 max, float height);
    // A grid of columns x rows height samples, spacing apart, starting at origin; heights are
    // row by row (index row * columns + column) and are added to origin.y. Throws
    // std::invalid_argument when the sizes do not match or the grid has fewer than 2 x 2 points.
    static NavGeometry heightField(glm::vec3 origin, float spacing, int columns, int rows,
                                   std::span<const float> heights);
};

// A solid the mesh goes around. Its top is never walkable, and the ground under it is removed
// (with the agent radius kept clear around it).
struct NavObstacle {
    enum class Shape { Box, Cylinder };

    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // boxes only; cylinders stand upright
    // Box: half size along its own axes. Cylinder: x is the radius, y half the height.
    glm::vec3 halfExtents{0.5f};

    bool operator==(const NavObstacle&) const = default;
    static NavObstacle box(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents);
    static NavObstacle cylinder(glm::vec3 center, float radius, float halfHeight);
};

} // namespace engine
