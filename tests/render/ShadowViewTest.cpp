// The sun's shadow map is fitted around what the camera sees up to its reach (shadows fade out
// by the distance from the eye), stays put while the camera turns or takes a few steps, and
// takes as casters what lies between that part of the view and the sun and can throw a shadow
// into it.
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
    // Whether the map holds every point the camera sees up to `reach` from the eye.
    void expectCovered(const render::ShadowView& v, float reach) const {
        for (float x : {0.0f, 0.5f, 1.0f})
            for (float y : {0.0f, 0.5f, 1.0f})
                for (float d : {0.01f, 0.5f, 0.99f}) {
                    engine::Ray r = camera->viewportRay({x, y});
                    Vec3 p = r.origin + r.direction * (d * reach);
                    SCOPED_TRACE(testing::Message() << x << "," << y << " at " << d * reach);
                    engine::Vec4 clip = v.lightViewProjection * engine::Vec4(p, 1);
                    EXPECT_LE(std::abs(clip.x), 1.0001f);
                    EXPECT_LE(std::abs(clip.y), 1.0001f);
                    EXPECT_LE(std::abs(clip.z), 1.0001f);
                }
    }
    // Metres of ground across one texel of the map.
    static float texel(const render::ShadowView& v) { return (v.boxMax.x - v.boxMin.x) / 1024; }

    testing_support::TestWorld t;
    engine::Camera* camera = nullptr;
    Vec3 sun = glm::normalize(Vec3(-0.4f, 0.7f, -0.5f));
};

TEST_F(ShadowViewTest, TheMapCoversTheViewUpToItsReach) {
    render::ShadowView v = render::fitShadow(*camera, sun, 100, 1024);
    ASSERT_TRUE(v.on);
    EXPECT_FLOAT_EQ(v.reach, 100);
    expectCovered(v, v.reach);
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

// Turning, looking up or down and small steps keep the map, so its still casters need not be
// drawn again; a long walk moves it along, a cell of a few metres at a time. Its texels are no
// larger than those of a map just as wide as the view at its reach.
TEST_F(ShadowViewTest, TurningOrAFewStepsKeepTheMapWithTexelsAsSmallAsTheView) {
    render::ShadowView v = render::fitShadow(*camera, sun, 100, 1024);
    float viewWidth = 2 * 100 * std::tan(glm::radians(30.0f)) * camera->aspect();
    EXPECT_LE(texel(v), viewWidth / 1024);
    engine::SceneObject& eye = camera->object();
    for (Vec3 turn : {Vec3(10, 120, 0), Vec3(-20, 250, 0), Vec3(35, 30, 0)}) {
        eye.setEuler(turn);
        EXPECT_EQ(render::fitShadow(*camera, sun, 100, 1024).lightViewProjection,
                  v.lightViewProjection)
            << turn.y;
    }
    int moves = 0;
    engine::Mat4 last = v.lightViewProjection;
    for (int step = 1; step <= 60; ++step) { // 30 m, half a metre at a time
        eye.setPosition(Vec3(5, 2, -3) + Vec3(0.5f * float(step), 0, 0));
        render::ShadowView w = render::fitShadow(*camera, sun, 100, 1024);
        moves += w.lightViewProjection != last;
        last = w.lightViewProjection;
        if (step % 20 == 0) expectCovered(w, w.reach);
    }
    EXPECT_GE(moves, 2);
    // Each of the map's two axes across the sun's rays crosses a cell of 16 texels at a time.
    EXPECT_LE(moves, 2 * int(30 / (16 * texel(v))) + 2);
}

TEST_F(ShadowViewTest, ZoomingReachesFurtherAndNoSunNoShadow) {
    camera->fieldOfView = 20;
    render::ShadowView zoomed = render::fitShadow(*camera, sun, 100, 1024);
    expectCovered(zoomed, zoomed.reach);
    EXPECT_NEAR(zoomed.reach, 100 * std::tan(glm::radians(30.0f)) / std::tan(glm::radians(10.0f)),
                0.01f);
    camera->farClip = 200;
    EXPECT_FLOAT_EQ(render::fitShadow(*camera, sun, 100, 1024).reach, 200);
    EXPECT_FALSE(render::fitShadow(*camera, Vec3(0, -1, 0), 100, 1024).on);
    EXPECT_FALSE(render::fitShadow(*camera, glm::normalize(Vec3(1, 0, 1)), 100, 1024).on);
}

} // namespace
