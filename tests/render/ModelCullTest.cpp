// Models out of a view are not drawn: a sphere is in view unless it lies wholly beyond one of
// the view's six planes.
#include "render/models/ModelRenderer.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelCulling, ASphereIsInViewUnlessWhollyBeyondAPlane) {
    using engine::Vec3;
    // A camera at the origin looking along +Z: 60 degrees high, 16:9, from 0.3 m to 500 m.
    engine::Mat4 view = glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    engine::Mat4 viewProjection =
        glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f) * view;
    const struct {
        Vec3 centre;
        float radius;
        bool inView;
    } cases[] = {
        {{0, 0, 50}, 1, true},    // ahead
        {{0, 0, -5}, 1, false},   // behind
        {{0, 0, -0.5f}, 1, true}, // behind, but reaching past the near plane
        {{80, 0, 50}, 1, false},  // far to the right
        {{80, 0, 50}, 60, true},  // ... unless large enough to reach into view
        {{0, 40, 50}, 1, false},  // above
        {{0, 0, 520}, 5, false},  // beyond the far plane
        {{0, 0, 520}, 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::models::ModelRenderer::inView(viewProjection, c.centre, c.radius),
                  c.inView)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

} // namespace
