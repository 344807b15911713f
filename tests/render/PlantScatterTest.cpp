// Where decorative plants grow: on the ground, off steep slopes, thinning into glades, each
// varied within its kind's ranges, the same for the same seed.
#include "render/terrain/PlantScatter.h"
#include "engine/physics/GroundCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using engine::Vec3;

// A level plane at y = 0 and, from x = 100 to 200, a height field rising 1 m per metre along x
// (45 degrees) with a level top at 100 m from x = 200 to 300.
class PlantScatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.loadSceneJson(R"({"objects": [
            {"name": "Plane", "components": [{"class": "GroundCollider"}]},
            {"name": "Ramp", "transform": {"position": [100, 0, 0]},
             "components": [{"class": "GroundCollider", "fields": {"resolution": 3,
                 "size": [200, 100], "heights": [0, 100, 100, 0, 100, 100, 0, 100, 100]}}]}]})");
        for (auto* g : t->findAll<engine::GroundCollider>())
            grounds.push_back(g);
        kind.parts = {engine::ModelPart{}};
        kind.density = 4; // one plant per 2500 square metres
        kind.scale = {0.5f, 2};
        kind.maxLean = 10;
        kind.maxSlope = 30;
        vegetation.areaMin = {-100, 0};
        vegetation.areaMax = {300, 100};
        vegetation.kinds = {kind};
    }
    std::vector<render::Plant> scatter() const {
        return render::scatterPlants(vegetation, render::GroundSurface(grounds));
    }

    testing_support::TestWorld t;
    std::vector<const engine::GroundCollider*> grounds;
    engine::PlantKind kind;
    engine::Vegetation vegetation;
};

TEST_F(PlantScatterTest, GroundSurfaceFollowsTheHighestGround) {
    render::GroundSurface ground(grounds);
    EXPECT_NEAR(*ground.height({-50, 20}), 0, 1e-4f);
    EXPECT_NEAR(*ground.height({150, 20}), 50, 1e-3f);
    EXPECT_NEAR(*ground.height({250, 70}), 100, 1e-3f);
    EXPECT_NEAR(ground.slope({150, 50}, 1), 45, 0.1f);
    EXPECT_NEAR(ground.slope({-50, 50}, 1), 0, 0.1f);
    EXPECT_FALSE(render::GroundSurface({grounds[1]}).height({-50, 20}).has_value());
}

TEST_F(PlantScatterTest, PlantsStandOnLevelGroundAtTheKindsDensityAndKeepOffTheSlope) {
    auto plants = scatter();
    render::GroundSurface ground(grounds);
    int onPlane = 0, onTop = 0;
    for (const render::Plant& p : plants) {
        Vec2 xz{p.position.x, p.position.z};
        ASSERT_FALSE(p.position.x > 100 && p.position.x < 200)
            << "a plant grows on the 45 degree slope at x = " << p.position.x;
        EXPECT_NEAR(p.position.y, *ground.height(xz), 1e-3f);
        (p.position.x <= 100 ? onPlane : onTop)++;
        EXPECT_GE(p.scale, 0.5f);
        EXPECT_LE(p.scale, 2);
        // The plant's up axis leans no more than the kind allows.
        Vec3 up = glm::normalize(Vec3(p.transform[1]));
        EXPECT_LE(glm::degrees(std::acos(std::min(up.y, 1.0f))), 10.01f);
        EXPECT_NEAR(glm::length(Vec3(p.transform[1])), p.scale, 1e-4f);
    }
    // 2 hectares of plane and 1 of level top at 4 a hectare, one candidate per cell.
    EXPECT_NEAR(onPlane, 8, 2);
    EXPECT_NEAR(onTop, 4, 2);
}

TEST_F(PlantScatterTest, TheSameSeedGrowsTheSamePlantsAndAnotherSeedOthers) {
    vegetation.kinds[0].density = 40;
    auto first = scatter(), again = scatter();
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position);
        EXPECT_EQ(first[i].scale, again[i].scale);
    }
    vegetation.seed = 2;
    auto other = scatter();
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other[0].position, first[0].position);
    // Colours vary from plant to plant, within the jitter.
    engine::Color base{0.2f, 0.5f, 0.2f, 1};
    float lo = 1, hi = 0;
    for (const render::Plant& p : first) {
        engine::Color c = render::plantColor(base, p, 0.1f);
        EXPECT_NEAR(c.g, base.g, base.g * 0.1f + 1e-5f);
        lo = std::min(lo, c.r);
        hi = std::max(hi, c.r);
    }
    EXPECT_GT(hi - lo, 0.02f);
}

TEST_F(PlantScatterTest, GladesAreBareAtTheCentreAndThinTowardsIt) {
    vegetation.kinds[0].density = 100;
    vegetation.areaMin = {-100, -100};
    vegetation.areaMax = {100, 100};
    vegetation.glades = {{{0, 0}, 80, 0.25f}};
    int inner = 0, ring = 0, outside = 0;
    for (const render::Plant& p : scatter()) {
        float d = glm::length(Vec2(p.position.x, p.position.z));
        if (d < 20)
            ++inner;
        else if (d < 60)
            ++ring;
        else if (d > 80)
            ++outside;
    }
    EXPECT_EQ(inner, 0);
    // Per hectare: the ring from 20 to 60 m (~1 ha) against the open corners (~1.99 ha).
    float ringArea = 3.14159f * (60 * 60 - 20 * 20) / 1e4f, outsideArea = 4 - 3.14159f * 0.64f;
    EXPECT_GT(ring, 0);
    EXPECT_LT(float(ring) / ringArea, 0.7f * float(outside) / outsideArea);
    EXPECT_NEAR(float(outside) / outsideArea, 100, 15);
}

} // namespace
