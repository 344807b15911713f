// The light a frame gathers: after sunset a moon stands in for the sun, by day it does nothing.
#include "render/sky/SceneLight.h"
#include "engine/graphics/Moon.h"
#include "engine/graphics/Sun.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneLight, AMoonLightsTheNightFromItsOwnPlaceAndLeavesTheDayToTheSun) {
    struct Case {
        float hour;
        bool moon;
        // Whether the moon is expected to be the light, not merely present: at hour 10 it exists
        // but must be ignored.
        bool moonLights;
    };
    for (Case c : {Case{22, true, true}, Case{22, false, false}, Case{10, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.hour << (c.moon ? " moon" : ""));
        testing_support::TestWorld t;
        auto& camera = t->create("Eye").add<engine::Camera>();
        auto& sun = t->create("Sun").add<engine::Sun>();
        sun.timeOfDay = c.hour;
        if (c.moon) t->create("Moon").add<engine::Moon>();
        // Belongs to no scene and keeps its defaults, as the moon added above does, so its
        // direction and colour are the expected values. Changing a field on one means changing it
        // on the other.
        engine::Moon reference;
        render::SceneLight light = render::SceneLight::of(t.world(), camera);
        if (c.moonLights) {
            EXPECT_NEAR(glm::distance(light.towardSun, reference.direction()), 0, 1e-5f);
            EXPECT_FLOAT_EQ(light.sunColor.b, reference.light.b);
            EXPECT_TRUE(light.shadows);
            // The bound works out at 0.21, over twice the 0.1 ceiling of the moonless night below,
            // so the moon must lift the ambient too.
            EXPECT_GT(light.ambientSky.b, 0.75f * 0.7f * 0.4f);
        } else {
            // The moonless night also comes here: the direction stays the sun's even with shadows
            // off.
            EXPECT_NEAR(glm::distance(light.towardSun, sun.direction()), 0, 1e-5f);
        }
        if (c.hour > 20 && !c.moon) {
            EXPECT_FALSE(light.shadows); // nothing lights a moonless night
            EXPECT_LT(light.ambientSky.b, 0.1f);
        }
    }
}

} // namespace
