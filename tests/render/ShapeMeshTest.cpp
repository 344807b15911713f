// The model meshes are closed where they should be and every triangle faces out, counter-
// clockwise seen from outside in the left-handed axes, so back-face culling keeps the outside.
#include "render/ShapeMesh.h"
#include "render/GroundMesh.h"

#include <gtest/gtest.h>

namespace {

using engine::ModelShape;
using engine::Vec3;
using render::MeshVertex;

// Seen from outside a counter-clockwise triangle's cross product points away from the viewer.
void expectFacingOut(const std::vector<MeshVertex>& mesh, bool centred) {
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
        Vec3 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
        Vec3 n = mesh[i].normal;
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), n), 0) << "triangle " << i / 3;
        if (centred) {
            EXPECT_GT(glm::dot((a + b + c) / 3.0f, n), 0) << "triangle " << i / 3;
        }
    }
}

// A closed surface: the area-weighted normals cancel out.
Vec3 areaSum(const std::vector<MeshVertex>& mesh) {
    Vec3 sum(0);
    for (std::size_t i = 0; i < mesh.size(); i += 3)
        sum += glm::cross(mesh[i + 1].position - mesh[i].position,
                          mesh[i + 2].position - mesh[i].position);
    return sum;
}

TEST(ShapeMesh, SolidsAreClosedUnitShapesFacingOut) {
    for (ModelShape s : {ModelShape::Box, ModelShape::Sphere, ModelShape::Cylinder,
                         ModelShape::Cone, ModelShape::Rock}) {
        SCOPED_TRACE(int(s));
        std::vector<MeshVertex> mesh = render::shapeMesh(s);
        expectFacingOut(mesh, true);
        EXPECT_LT(glm::length(areaSum(mesh)), 1e-4f);
        for (const MeshVertex& v : mesh)
            EXPECT_LE(glm::max(glm::abs(v.position.x),
                               glm::max(glm::abs(v.position.y), glm::abs(v.position.z))),
                      0.5f + 1e-5f);
    }
}

TEST(ShapeMesh, PlaneAndHeightFieldFaceUp) {
    std::vector<MeshVertex> plane = render::shapeMesh(ModelShape::Plane);
    expectFacingOut(plane, false);
    for (const MeshVertex& v : plane)
        EXPECT_EQ(v.normal, Vec3(0, 1, 0));

    engine::GroundCollider field;
    field.resolution = 3;
    field.size = {10, 20};
    field.heights = {0, 1, 0, 1, 3, 1, 0, 1, 0};
    std::vector<MeshVertex> mesh = render::heightFieldMesh(field);
    EXPECT_EQ(mesh.size(), 2u * 2 * 2 * 3);
    expectFacingOut(mesh, false);
    for (const MeshVertex& v : mesh)
        EXPECT_GT(v.normal.y, 0);
    EXPECT_EQ(mesh[0].position, Vec3(0, 0, 0)) << "the first sample at the object's origin";

    field.heights.pop_back();
    EXPECT_TRUE(render::heightFieldMesh(field).empty()) << "fewer heights than the field says";
}

} // namespace
