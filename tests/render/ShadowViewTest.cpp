// The sun's shadow map is fitted around what the camera sees up to its reach, and takes as
// casters what lies between that part of the view and the sun and can throw a shadow into it.
#include "render/shadow/ShadowView.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

class ShadowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.loadSceneJson(R"({"objects": [{"name": "Eye", "transform": {"position": [5, 2, -3],
            "rotation": [10, 30, 0]}, "components": [{"class": "Camera",
            "fields": {"fieldOfView": 60, "farClip": 1000}}]}]})");
        camera = t->findFirst<engine::Camera>();
    }
    // A point the camera sees at viewport (x, y) and `distance` along its forward.
    Vec3 seen(float x, float y, float distance) const {
        engine::Ray r = camera->viewportRay({x, y});
        float along = glm::dot(r.direction, camera->object().forward());
        return r.origin + r.direction * (distance / along);
    }

    testing_support::TestWorld t;
    engine::Camera* camera = nullptr;
    Vec3 sun = glm::normalize(Vec3(-0.4f, 0.7f, -0.5f));
};

TEST_F(ShadowViewTest, TheMapCoversTheViewUpToItsReach) {
    render::ShadowView v = render::fitShadow(*camera, sun, 100, 1024);
    ASSERT_TRUE(v.on);
    EXPECT_FLOAT_EQ(v.reach, 100);
    for (float x : {0.0f, 0.5f, 1.0f})
        for (float y : {0.0f, 0.5f, 1.0f})
            for (float d : {1.0f, 50.0f, 99.0f}) {
                Vec3 p = seen(x, y, d);
                SCOPED_TRACE(testing::Message() << x << "," << y << " at " << d);
                engine::Vec4 clip = v.lightViewProjection * engine::Vec4(p, 1);
                EXPECT_LE(std::abs(clip.x), 1.0001f);
                EXPECT_LE(std::abs(clip.y), 1.0001f);
                EXPECT_LE(std::abs(clip.z), 1.0001f);
            }
    // Far beyond the reach, across the sun's rays, the map ends.
    EXPECT_FALSE(v.casts(seen(0.5f, 0.5f, 400), 1));
}

TEST_F(ShadowViewTest, CastersLieBetweenTheViewAndTheSunNotBeyondOrAside) {
    render::ShadowView v = render::fitShadow(*camera, sun, 100, 1024);
    Vec3 middle = seen(0.5f, 0.5f, 50);
    Vec3 side = glm::normalize(glm::cross(sun, Vec3(0, 1, 0)));
    EXPECT_TRUE(v.casts(middle, 0.5f));
    EXPECT_TRUE(v.casts(middle + sun * 150.0f, 2)) << "a cliff towards the sun shades the view";
    EXPECT_FALSE(v.casts(middle - sun * 400.0f, 2)) << "behind the view, as the sun sees it";
    EXPECT_FALSE(v.casts(middle + side * 400.0f, 2));
    EXPECT_TRUE(v.casts(middle + side * 400.0f, 500)) << "large enough to reach into the map";
}

// A model standing on the ground shades the view when it stands in it, or when its shadow, as
// long as its height calls for, falls into it; not when it stands behind the camera or beyond the
// reach with its shadow falling further away.
TEST_F(ShadowViewTest, AStandingCasterShadesTheViewWhereItsShadowCanFallIntoIt) {
    render::ShadowView v = render::fitShadow(*camera, sun, 100, 1024);
    Vec3 eye = camera->object().position();
    // Along the ground, the way shadows fall (away from the sun).
    Vec3 away = glm::normalize(Vec3(-sun.x, 0, -sun.z));
    const struct {
        const char* what;
        Vec3 centre;
        float radius;
        bool shades;
    } cases[] = {
        {"in view", seen(0.5f, 0.5f, 50), 1, true},
        {"a bush behind the camera", eye - away * 30.0f, 1, false},
        {"a tall tree behind the camera", eye - away * 30.0f + Vec3(0, 14, 0), 15, true},
        {"a bush beyond the reach", seen(0.5f, 0.5f, 125), 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(v.shades(c.centre, c.radius), c.shades) << c.what;
}

TEST_F(ShadowViewTest, ZoomingReachesFurtherAndNoSunNoShadow) {
    camera->fieldOfView = 20;
    render::ShadowView zoomed = render::fitShadow(*camera, sun, 100, 1024);
    EXPECT_NEAR(zoomed.reach, 100 * std::tan(glm::radians(30.0f)) / std::tan(glm::radians(10.0f)),
                0.01f);
    camera->farClip = 200;
    EXPECT_FLOAT_EQ(render::fitShadow(*camera, sun, 100, 1024).reach, 200);
    EXPECT_FALSE(render::fitShadow(*camera, Vec3(0, -1, 0), 100, 1024).on);
    EXPECT_FALSE(render::fitShadow(*camera, glm::normalize(Vec3(1, 0, 1)), 100, 1024).on);
}

} // namespace
