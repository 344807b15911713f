// The ground's baked colour: the texels are the colour of the place, height and slope the
// terrain mesh has there, a plane's tile repeats without a seam, the mipmap levels average the
// level above, and a bake cut into slices comes out the same as one made at once.
#include "render/terrain/GroundBake.h"
#include "engine/graphics/GroundPalette.h"
#include "engine/physics/GroundCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec4;
using render::GroundBake;

// A level plane at y = 0; from x = 100 to 300, a height field rising 1 m per metre along x
// (45 degrees) to a level top at 100 m; and a level field 3 m up at x = -50 .. -10.
class GroundBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.loadSceneJson(R"({"objects": [
            {"name": "Plane", "components": [{"class": "GroundCollider"}]},
            {"name": "Ramp", "transform": {"position": [100, 0, -20]},
             "components": [{"class": "GroundCollider", "fields": {"resolution": 3,
                 "size": [200, 40], "heights": [0, 100, 100, 0, 100, 100, 0, 100, 100]}}]},
            {"name": "Terrace", "transform": {"position": [-50, 1, 0]},
             "components": [{"class": "GroundCollider", "fields": {"resolution": 2,
                 "size": [40, 40], "heights": [2, 2, 2, 2]}}]}]})");
        for (auto* g : t->findAll<engine::GroundCollider>())
            (g->object().name() == "Plane"  ? plane
             : g->object().name() == "Ramp" ? ramp
                                            : terrace) = g;
        ASSERT_TRUE(plane && ramp && terrace);
    }
    // The texel of level 0 nearest world (x, z), as 0..1.
    static Vec4 texel(const GroundBake& bake, Vec2 xz) {
        Vec2 uv = (xz - bake.origin()) / bake.size() * Vec2(bake.width(), bake.height());
        int col = std::clamp(int(uv.x), 0, bake.width() - 1);
        int row = std::clamp(int(uv.y), 0, bake.height() - 1);
        const std::uint8_t* p = bake.texels(0, row) + col * 4;
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    static void bakeAll(GroundBake& bake) {
        std::vector<GroundBake::Band> bands;
        bake.bake(bake.cost(), bands);
        ASSERT_TRUE(bake.done());
    }

    testing_support::TestWorld t;
    engine::GroundCollider* plane = nullptr;
    engine::GroundCollider* ramp = nullptr;
    engine::GroundCollider* terrace = nullptr;
};

TEST_F(GroundBakeTest, TexelsAreTheColourOfTheirPlaceHeightAndSlope) {
    GroundBake bake(*ramp, 0.5f, 2048), level(*terrace, 0.5f, 2048);
    EXPECT_EQ(bake.origin(), Vec2(100, -20));
    EXPECT_EQ(bake.size(), Vec2(200, 40));
    EXPECT_EQ(bake.width(), 400);
    EXPECT_EQ(bake.height(), 80);
    bakeAll(bake);
    bakeAll(level);
    float slope45 = 1 - std::sqrt(0.5f);
    struct Case {
        const GroundBake& bake;
        Vec2 xz;
        float height, slope;
    };
    for (Case c : {Case{bake, {150.25f, 0.25f}, 50.25f, slope45},
                   Case{bake, {199.75f, -10.25f}, 99.75f, slope45},
                   Case{bake, {250.25f, 10.25f}, 100, 0}, Case{bake, {290.75f, -19.75f}, 100, 0},
                   Case{level, {-49.75f, 0.25f}, 3, 0}, Case{level, {-20.25f, 33.75f}, 3, 0}}) {
        SCOPED_TRACE(c.xz.x);
        Vec4 expected = render::groundColour(c.xz, c.height, c.slope);
        Vec4 got = texel(c.bake, c.xz);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], expected[k], 1.0f / 255);
    }
    // The slope is grey rock, the top green or straw.
    auto spread = [](Vec4 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_LT(spread(texel(bake, {150, 0})), 0.5f * spread(texel(bake, {250, 0})));
}

TEST_F(GroundBakeTest, APlanesTileRepeatsWithoutASeam) {
    GroundBake bake(*plane, 0.5f, 2048);
    ASSERT_TRUE(bake.repeats());
    EXPECT_EQ(bake.size(), Vec2(GroundBake::kPlaneTile));
    float tile = GroundBake::kPlaneTile;
    for (Vec2 p : {Vec2(3.3f, 7.1f), Vec2(-120.4f, 55.5f), Vec2(399.9f, 0.2f)})
        for (Vec2 shift : {Vec2(tile, 0), Vec2(0, -tile), Vec2(2 * tile, tile)}) {
            SCOPED_TRACE(testing::Message()
                         << p.x << " " << p.y << " + " << shift.x << " " << shift.y);
            Vec4 a = render::groundColour(p, 0, 0, tile),
                 b = render::groundColour(p + shift, 0, 0, tile);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(a[k], b[k], 1e-4f);
        }
    // Across the tile's edge the colour runs on as it does anywhere else: the last column
    // steps to the first no more than neighbouring columns inside the tile do.
    bakeAll(bake);
    auto step = [&](int row, int a, int b) {
        const std::uint8_t* r = bake.texels(0, row);
        int d = 0;
        for (int k = 0; k < 4; ++k)
            d = std::max(d, std::abs(int(r[a * 4 + k]) - int(r[b * 4 + k])));
        return d;
    };
    for (int row = 0; row < bake.height(); row += 50) {
        int inside = 0;
        for (int col = 0; col + 1 < bake.width(); ++col)
            inside = std::max(inside, step(row, col, col + 1));
        EXPECT_LE(step(row, bake.width() - 1, 0), inside) << "row " << row;
    }
}

TEST_F(GroundBakeTest, SlicesMakeTheSameTexturesAsOneBakeAndItsMipmapsAverage) {
    GroundBake whole(*ramp, 0.5f, 2048), sliced(*ramp, 0.5f, 2048);
    bakeAll(whole);
    std::vector<std::vector<int>> made(std::size_t(sliced.levels()));
    for (int level = 0; level < sliced.levels(); ++level)
        made[std::size_t(level)].assign(std::size_t(sliced.height(level)), 0);
    const long budget = 1000;
    int calls = 0;
    while (!sliced.done() && calls < 10000) {
        std::vector<GroundBake::Band> bands;
        long spent = sliced.bake(budget, bands);
        EXPECT_LE(spent, budget + sliced.width());
        ++calls;
        for (const GroundBake::Band& b : bands)
            for (int r = b.firstRow; r < b.firstRow + b.rows; ++r)
                ++made[std::size_t(b.level)][std::size_t(r)];
    }
    ASSERT_TRUE(sliced.done());
    EXPECT_GE(calls, int(whole.cost() / (budget + whole.width())));
    for (const std::vector<int>& rows : made)
        for (int n : rows)
            ASSERT_EQ(n, 1) << "every row of every level is made once";
    ASSERT_EQ(whole.levels(), sliced.levels());
    EXPECT_EQ(whole.width(whole.levels() - 1), 1);
    EXPECT_EQ(whole.height(whole.levels() - 1), 1);
    for (int level = 0; level < whole.levels(); ++level) {
        std::size_t n = std::size_t(whole.width(level)) * std::size_t(whole.height(level)) * 4;
        ASSERT_TRUE(std::equal(whole.texels(level), whole.texels(level) + n, sliced.texels(level)))
            << "level " << level;
    }
    // Level 1 is the mean of level 0's 2 x 2 blocks.
    for (auto [col, row] : {std::pair{0, 0}, std::pair{57, 13}, std::pair{199, 39}}) {
        const std::uint8_t* top = whole.texels(0, 2 * row) + 2 * col * 4;
        const std::uint8_t* bottom = whole.texels(0, 2 * row + 1) + 2 * col * 4;
        for (int k = 0; k < 4; ++k) {
            int mean = (top[k] + top[4 + k] + bottom[k] + bottom[4 + k] + 2) / 4;
            EXPECT_EQ(whole.texels(1, row)[col * 4 + k], mean);
        }
    }
}

} // namespace

// A scene's palette colours its ground: a desert's sand on the level, its sandstone on the slope.
TEST_F(GroundBakeTest, AScenesPaletteColoursItsGround) {
    GroundBake green(*ramp, 0.5f, 2048);
    bakeAll(green);
    auto& palette = t->create("Palette").add<engine::GroundPalette>();
    palette.grass = palette.dryGrass = {0.8f, 0.7f, 0.45f, 1};
    palette.rock = {0.7f, 0.45f, 0.3f, 1};
    GroundBake sand(*ramp, 0.5f, 2048);
    bakeAll(sand);
    for (Vec2 xz : {Vec2(250, 0), Vec2(150, 0)}) {
        SCOPED_TRACE(xz.x);
        Vec4 got = texel(sand, xz);
        EXPECT_GT(got.r, got.g);
        EXPECT_GT(got.r, texel(green, xz).r + 0.1f);
    }
    // Rock takes the slope, sand the top.
    EXPECT_NEAR(texel(sand, {150, 0}).r, 0.7f, 0.06f);
    EXPECT_NEAR(texel(sand, {250, 0}).g, 0.7f, 0.1f);
}
