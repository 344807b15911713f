/*
 * Builds the triangle lists and obstacle records that a navigation mesh is made from. The
 * generators wind their triangles to face up, and append() joins geometries into one by shifting
 * indices.
 */
#include "engine/navigation/NavGeometry.h"

#include <stdexcept>
#include <string>

namespace engine {

void NavGeometry::append(const NavGeometry& other) {
    // Taken before the vertices are added: with 4 vertices already here, index 2 of the other
    // geometry becomes 6.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (int index : other.indices)
        indices.push_back(base + index);
}

NavGeometry NavGeometry::flatGround(glm::vec2 min, glm::vec2 max, float height) {
    NavGeometry ground;
    // The 2D y of min and max is world z. With max above min on both axes, the index order below
    // makes both normals point up.
    ground.vertices = {{min.x, height, min.y},
                       {max.x, height, min.y},
                       {max.x, height, max.y},
                       {min.x, height, max.y}};
    ground.indices = {0, 2, 1, 0, 3, 2};
    return ground;
}

NavGeometry NavGeometry::heightField(glm::vec3 origin, float spacing, int columns, int rows,
                                     std::span<const float> heights) {
    if (columns < 2 || rows < 2 || spacing <= 0.0f)
        throw std::invalid_argument(
            "height field needs at least 2 x 2 points and a positive spacing");
    // Both factors are widened before multiplying, so a large grid cannot overflow int in this
    // comparison. Checking here also keeps the reads of heights below within the span.
    if (heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        throw std::invalid_argument("height field of " + std::to_string(columns) + " x " +
                                    std::to_string(rows) + " points got " +
                                    std::to_string(heights.size()) + " heights");
    NavGeometry field;
    field.vertices.reserve(heights.size());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            field.vertices.push_back(origin + glm::vec3(column * spacing,
                                                        heights[row * columns + column],
                                                        row * spacing));
    // Two triangles of three indices for each cell; a 3 x 3 grid has 4 cells and needs 24.
    field.indices.reserve(static_cast<std::size_t>(columns - 1) * (rows - 1) * 6);
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            // The corners of one cell: a and b on this row, c and d on the next. With 3 columns,
            // the cell at row 0, column 1 has a = 1, b = 2, c = 4, d = 5, giving triangles 1, 4, 2
            // and 2, 4, 5.
            const int a = row * columns + column;
            const int b = a + 1;
            const int c = a + columns;
            const int d = c + 1;
            field.indices.insert(field.indices.end(), {a, c, b, b, c, d});
        }
    }
    return field;
}

NavObstacle NavObstacle::box(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents) {
    return {Shape::Box, center, rotation, halfExtents};
}

NavObstacle NavObstacle::cylinder(glm::vec3 center, float radius, float halfHeight) {
    // The quaternion is the identity, w first. The radius goes in both x and z, so the extents
    // also bound the cylinder as a box.
    return {Shape::Cylinder, center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
            glm::vec3(radius, halfHeight, radius)};
}

} // namespace engine
