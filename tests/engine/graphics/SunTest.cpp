/*
 * Checks that a sun's direction, light and daylight follow from its time of day and its noon
 * settings. The path and light tests set fields on a bare Sun and need no world. The last test
 * goes through scene loading instead: values out of range must be refused by field name, and a
 * valid sun must then be found in the world with its values.
 */
#include "engine/graphics/Sun.h"

#include "tests/engine/graphics/LoadError.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

Sun sunAt(float hours) {
    Sun s;
    s.timeOfDay = hours;
    s.noonHeading = 90; // noon towards +X
    s.noonElevation = 60;
    return s;
}

TEST(SunPath, RisesAtSixStandsHighestAtNoonTowardsItsHeadingAndSetsAtSix) {
    // Elevation follows asin(sin 60 x sin a), where a grows by 15 degrees an hour from six. At
    // nine a is 45, so asin(0.866 x 0.707) = 37.76. Midnight mirrors noon below the horizon.
    const struct {
        float hours, elevation;
    } cases[] = {{0, -60}, {6, 0}, {9, 37.76f}, {12, 60}, {15, 37.76f}, {18, 0}, {24, -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_NEAR(sunAt(c.hours).elevation(), c.elevation, 0.1f);
        EXPECT_NEAR(glm::length(sunAt(c.hours).direction()), 1, 1e-5f);
    }
    Vec3 noon = sunAt(12).direction();
    EXPECT_NEAR(noon.z, 0, 1e-5f);
    EXPECT_GT(noon.x, 0) << "the noon sun stands towards its heading";
    // Morning and afternoon mirror each other across the noon heading; it rises and sets
    // on opposite sides.
    Vec3 morning = sunAt(9).direction(), afternoon = sunAt(15).direction();
    // Noon lies towards +X, so mirroring across it keeps x and flips z.
    EXPECT_NEAR(morning.x, afternoon.x, 1e-5f);
    EXPECT_NEAR(morning.z, -afternoon.z, 1e-5f);
    // Sunrise and sunset lie near -1 and 1 on the z axis, in either order, so their product is
    // near -1.
    EXPECT_LT(sunAt(6).direction().z * sunAt(18).direction().z, -0.9f);
}

TEST(SunPath, LightIsWhiteHighUpRedLowAndNoneAtNight) {
    // At 6.6 hours the sun is only about 8 degrees up, low enough to redden but already giving
    // light.
    Color noon = sunAt(12).light(), early = sunAt(6.6f).light(), night = sunAt(2).light();
    EXPECT_GT(noon.b, 0.8f);
    EXPECT_GT(noon.r, noon.b);
    EXPECT_GT(early.r, 0.2f);
    EXPECT_GT(early.r, early.g * 1.3f) << "a low sun is red-orange";
    EXPECT_GT(early.g, early.b);
    // Exactly zero, not just dark, while daylight() may keep a small remainder at night.
    EXPECT_EQ(night.r + night.g + night.b, 0);
    EXPECT_NEAR(sunAt(12).daylight(), 1, 1e-5f);
    EXPECT_LT(sunAt(2).daylight(), 0.15f);
    EXPECT_GT(sunAt(6).daylight(), sunAt(2).daylight());
}

TEST(SunPath, SceneDataOutOfRangeIsRefusedByField) {
    const struct {
        const char* fields;
        const char* named;
    } cases[] = {{R"({"timeOfDay": 25})", "timeOfDay"},
                 {R"({"noonElevation": 0})", "noonElevation"},
                 {R"({"shadowDistance": -1})", "shadowDistance"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        expectRefused(R"({"objects": [{"name": "Sky", "components": [{"class": "Sun",
            "fields": )" + std::string(c.fields) +
                          "}]}]}",
                      c.named);
    }
    testing_support::TestWorld t;
    t.loadSceneJson(R"({"objects": [{"name": "Sky", "components": [{"class": "Sun",
        "fields": {"timeOfDay": 18.5, "shadows": false}}]}]})");
    const Sun* sun = Sun::of(t.world());
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->timeOfDay, 18.5f);
    EXPECT_FALSE(sun->shadows);
}

} // namespace
} // namespace engine
