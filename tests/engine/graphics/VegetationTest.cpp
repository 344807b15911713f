/*
 * Checks how glades thin out plants and how vegetation is read from scene data. The first test
 * asks openness() at points around two glades on a bare Vegetation, with no world. The second
 * loads scene text: wrong fields must be refused by their path, and a valid scene must give its
 * kinds in order.
 */
#include "engine/graphics/Vegetation.h"

#include "tests/engine/graphics/LoadError.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Vegetation, GladesAreBareInsideAndThinOutToTheirRim) {
    Vegetation v;
    // The first glade is bare to half its radius of 100, then fills in: at 75, midway between 50
    // and 100, openness is about 0.5. The second starts thinning at its centre, so 10 of 20 gives
    // 0.5 too. At (300, 0) the first glade has no effect and the second still makes it bare.
    v.glades = {{{0, 0}, 100, 0.5f}, {{300, 0}, 20, 0}};
    const struct {
        Vec2 at;
        float lo, hi;
    } cases[] = {
        {{0, 0}, 0, 0},    {{40, 0}, 0, 0},  {{75, 0}, 0.45f, 0.55f},  {{100, 0}, 1, 1},
        {{0, -150}, 1, 1}, {{300, 0}, 0, 0}, {{310, 0}, 0.45f, 0.55f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        EXPECT_GE(v.openness(c.at), c.lo);
        EXPECT_LE(v.openness(c.at), c.hi);
    }
    EXPECT_LT(v.openness({60, 0}), v.openness({90, 0}));
}

TEST(Vegetation, SceneDataNamesTheFaultyKindAndField) {
    // Ranges must not run backwards: areaMax is below areaMin in x alone, and scale goes from 2 to
    // 1. The path counts from 0, so kinds[1] is the second kind.
    const struct {
        const char* fields;
        const char* named;
    } cases[] = {
        {R"({"areaMin": [10, 10], "areaMax": [0, 20]})", "areaMax"},
        {R"({"kinds": [{"parts": [{}]}, {"parts": [{}], "scale": [2, 1]}]})", "kinds[1].scale"},
        {R"({"kinds": [{"density": 2}]})", "kinds[0].parts"},
        {R"({"kinds": [{"model": "Pine", "density": 2}]})", "kinds[0].model"},
        {R"({"glades": [{"radius": 0}]})", "glades[0].radius"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        expectRefused(R"({"objects": [{"name": "Plants", "components": [{"class": "Vegetation",
            "fields": )" + std::string(c.fields) +
                          "}]}]}",
                      c.named);
    }
    testing_support::TestWorld t;
    // Shows both ways to give a kind its look: a model reference, kept here with its prefix, or a
    // list of parts.
    t.loadSceneJson(R"({"objects": [{"name": "Plants", "components": [{"class": "Vegetation",
        "fields": {"seed": 4, "kinds": [{"model": "model:Pine", "density": 3},
                                        {"parts": [{"shape": "Rock"}], "maxSlope": 40}]}}]}]})");
    auto* v = t->findFirst<Vegetation>();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->kinds.size(), 2u);
    EXPECT_EQ(v->kinds[0].model, "model:Pine");
    EXPECT_EQ(v->kinds[1].parts.at(0).shape, ModelShape::Rock);
}

} // namespace
} // namespace engine
