// A model made from data is drawn at the level of detail its size on screen calls for: the
// finest up close, the coarsest (a few dozen triangles) only where it is a few pixels tall.
#include "render/models/SkinnedDrawList.h"

#include <gtest/gtest.h>

namespace {

using render::models::SkinnedDrawList;

TEST(ModelLod, TheLevelFollowsTheModelsRadiusOnScreen) {
    engine::MeshedModel mesh;
    mesh.lods.resize(std::size(engine::kLodTriangles));
    ASSERT_EQ(mesh.lods.size(), 4u);
    const struct {
        float sphereRadiusPixels;
        std::size_t lod;
    } cases[] = {{400, 0}, {113, 0}, {112, 1}, {32, 1}, {31, 2}, {13, 2}, {12, 3}, {1, 3}, {0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(SkinnedDrawList::lodOf(mesh, c.sphereRadiusPixels), c.lod)
            << c.sphereRadiusPixels << " pixels";
    engine::MeshedModel two;
    two.lods.resize(2);
    EXPECT_EQ(SkinnedDrawList::lodOf(two, 1), 1u) << "no coarser level than the mesh has";
}

} // namespace
