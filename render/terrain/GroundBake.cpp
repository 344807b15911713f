/*
 * Turns a ground collider into a chain of RGBA8 levels held in memory. The constructor fixes the
 * matrices, the footprint, the slope of each triangle and the size of each level; bake() then
 * advances one cursor of level and row, colouring level 0 from the surface under each texel and
 * averaging each later level from the one before. The collider is held by reference and its
 * heights are read again while rows are made, so it must outlive the bake and keep its resolution.
 */
#include "render/terrain/GroundBake.h"

#include "engine/core/SceneObject.h"
#include "render/terrain/GroundSurface.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
// Cells per metre of the broad patches (tens of metres) and of the middle ones (~2 m).
constexpr float kBroadScale = 0.03f, kMiddleScale = 0.45f;

// floor() without a library call, for the values a bake meets (well inside an int's range).
float floorOf(float x) {
    // The cast drops the fraction towards zero, so negatives need the step down: -1.25 becomes -1,
    // which is greater, and ends as -2.
    float t = float(int(x));
    return t > x ? t - 1 : t;
}

float fractOf(float x) {
    return x - floorOf(x);
}

float latticeHash(Vec2 p) {
    // The result depends on the corner alone, which lets corners be cached, shared between cells
    // and wrapped by a period.
    p = {fractOf(p.x * 0.1031f), fractOf(p.y * 0.1030f)};
    float d = p.x * (p.y + 33.33f) + p.y * (p.x + 33.33f);
    p += d;
    return fractOf((p.x + p.y) * p.x);
}

float smoothStep(float edge0, float edge1, float x) {
    // The edges must differ, as their gap is a divisor. Halfway, at 0.61 between 0.5 and 0.72, the
    // result is 0.5.
    float t = std::clamp((x - edge0) * (1 / (edge1 - edge0)), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Vec3 paletteRgb(engine::Color c) {
    return {c.r, c.g, c.b};
}

std::uint8_t toUnorm8(float v) {
    // Adding a half rounds to the nearest step: 0.5 gives 128, and 1 gives 255.5, which is cut to
    // 255.
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}
} // namespace

LatticeNoise::LatticeNoise(float period) : period_(period) {}

// Neighbouring texels mostly fall in the same cell: its corners' hashes are kept, and the
// next cell along a row takes over the two it shares.
float LatticeNoise::operator()(Vec2 p) {
    Vec2 i(floorOf(p.x), floorOf(p.y)), f = p - i;
    if (i != cell_) {
        auto at = [&](float dx, float dz) {
            Vec2 c = i + Vec2(dx, dz);
            // Corners wrap into 0 .. period - 1, negatives included: with a period of 12, corner
            // 12 becomes 0 and -1 becomes 11, so both edges of a tile share their hashes.
            if (period_ > 0) c -= period_ * Vec2(floorOf(c.x / period_), floorOf(c.y / period_));
            return latticeHash(c);
        };
        // Corners are stored as (0,0), (1,0), (0,1), (1,1), so one step along +X turns the old
        // right pair, 1 and 3, into the new left pair.
        if (i == cell_ + Vec2(1, 0))
            corners_ = {corners_[1], at(1, 0), corners_[3], at(1, 1)};
        else
            corners_ = {at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
        cell_ = i;
    }
    // Easing the fraction flattens the slope at cell borders, which hides the lattice lines.
    Vec2 u = f * f * (3.0f - 2.0f * f);
    float low = corners_[0] + (corners_[1] - corners_[0]) * u.x;
    float high = corners_[2] + (corners_[3] - corners_[2]) * u.x;
    return low + (high - low) * u.y;
}

GroundPattern::GroundPattern(float tile, const engine::GroundPalette& palette)
    : broad_(periods(tile).x), middle_(periods(tile).y), grass_(palette.grass),
      dryGrass_(palette.dryGrass), dirt_(palette.dirt), rock_(palette.rock) {}

Vec2 GroundPattern::periods(float tile) {
    // The wrap needs whole periods: a tile of 400 m gives 12 broad and 180 middle cells.
    return tile > 0 ? glm::round(tile * Vec2(kBroadScale, kMiddleScale)) : Vec2(0);
}

// Broad patches of dry grass and dirt, the slope's dirt and rock with ragged edges.
Vec4 GroundPattern::colour(Vec2 xz, float height, float slope) {
    float broad = broad_(xz * kBroadScale);
    // The broad noise shifts the middle one by up to three cells, which breaks up its grid. The
    // shift repeats with the tile as well, so the seam still closes.
    float middle = middle_(xz * kMiddleScale + broad * 3.0f);
    // Height pushes towards dry grass: with both noises at 0.5 there is none at height 0, and at
    // height 55 the sum reaches 0.72 and the grass is fully dry.
    Vec3 c = glm::mix(paletteRgb(grass_), paletteRgb(dryGrass_),
                      smoothStep(0.5f, 0.72f, broad * 0.8f + middle * 0.2f + height * 0.004f));
    Vec3 dirt = paletteRgb(dirt_);
    c = glm::mix(c, dirt, smoothStep(0.74f, 0.86f, middle * 0.5f + broad * 0.5f) * 0.8f);
    // The noise moves the threshold by at most 0.03 here and 0.06 for rock, too little for level
    // ground to gain either through its slope. Rock comes last so that it covers the dirt.
    c = glm::mix(c, dirt, smoothStep(0.05f, 0.14f, slope + (middle - 0.5f) * 0.06f));
    c = glm::mix(c, paletteRgb(rock_), smoothStep(0.16f, 0.3f, slope + (middle - 0.5f) * 0.12f));
    return {c, middle};
}

Vec4 groundColour(Vec2 xz, float height, float slope, float tile,
                  const engine::GroundPalette& palette) {
    // A new pattern starts with no cached corners, so a loop over many points is cheaper with one
    // GroundPattern kept.
    return GroundPattern(tile, palette).colour(xz, height, slope);
}

GroundBake::GroundBake(const engine::GroundCollider& ground, float texel, int maxSide)
    : ground_(ground), pattern_(ground.isHeightField() ? 0 : kPlaneTile,
                                engine::GroundPalette::of(ground.object().world())) {
    const engine::SceneObject& o = ground.object();
    engine::Mat4 toWorld = o.localToWorld();
    toWorld_ = toWorld;
    toLocal_ = glm::inverse(toWorld);
    if (ground.resolution >= 2)
        cellsPerMetre_ = Vec2(float(ground.resolution - 1)) / glm::max(ground.size, Vec2(1e-6f));
    // The inverse transpose keeps normals perpendicular to the surface when the object is scaled
    // unevenly.
    normalToWorld_ = glm::transpose(glm::mat3(toLocal_));
    if (ground.isHeightField()) {
        Vec2 low(1e30f), high(-1e30f);
        // All four corners count because the object may be turned: a 10 m square turned by 45
        // degrees needs a box about 14.1 m wide.
        for (Vec2 corner : {Vec2(0), Vec2(ground.size.x, 0), Vec2(0, ground.size.y), ground.size}) {
            Vec3 w(toWorld * Vec4(corner.x, 0, corner.y, 1));
            low = glm::min(low, Vec2(w.x, w.z));
            high = glm::max(high, Vec2(w.x, w.z));
        }
        origin_ = low;
        size_ = glm::max(high - low, Vec2(1e-3f));
    } else {
        tile_ = kPlaneTile;
        size_ = Vec2(kPlaneTile);
    }
    // Slopes stay empty when heights are missing, and evenSurface() relies on that, so this must
    // run before it.
    if (ground.isHeightField() && ground.resolution >= 2 &&
        ground.heights.size() >= std::size_t(ground.resolution) * std::size_t(ground.resolution))
        slopes_ = triangleSlopes();
    even_ = evenSurface();
    // A large ground gets coarser texels instead of a larger texture: 4000 m at 4096 a side gives
    // about 0.98 m each. `maxSide` must be at least 2 for the clamp below.
    texel = std::max(texel, std::max(size_.x, size_.y) / float(maxSide));
    auto side = [&](float metres) {
        return std::clamp(int(std::ceil(metres / texel)), 2, maxSide);
    };
    width_ = side(size_.x);
    height_ = side(size_.y);
    for (int level = 0;; ++level) {
        levels_.emplace_back(std::size_t(width(level)) * std::size_t(height(level)) * 4);
        if (width(level) == 1 && height(level) == 1) break;
    }
}

namespace {
constexpr long kFilteredPerBaked = 8;

// The extra one keeps narrow rows from being free: 400 filtered texels cost 51, and a single one
// costs 1.
long bakeRowCost(int level, int width) {
    return level == 0 ? width : width / kFilteredPerBaked + 1;
}
} // namespace

long GroundBake::cost() const {
    long total = 0;
    for (int level = 0; level < levels(); ++level)
        total += bakeRowCost(level, width(level)) * height(level);
    return total;
}

long GroundBake::bake(long budget, std::vector<Band>& bands) {
    long spent = 0;
    // The budget is checked before a row, so the last one may overshoot: 1000 with rows of 800
    // makes two and returns 1600.
    while (!done() && spent < budget) {
        // A band at the end with the same level is extended, so `bands` must not end with another
        // bake's rows.
        if (bands.empty() || bands.back().level != level_) bands.push_back({level_, row_, 0});
        if (level_ == 0)
            bakeRow(row_);
        else
            filterRow(level_, row_);
        spent += bakeRowCost(level_, width(level_));
        ++bands.back().rows;
        // A level is left only when its last row is made, since filterRow() reads finished rows of
        // the level above.
        if (++row_ == height(level_)) {
            ++level_;
            row_ = 0;
        }
    }
    return spent;
}

void GroundBake::bakeRow(int row) {
    // Sampling at texel centres leaves half a texel at each edge, so a repeating tile keeps even
    // spacing across its seam.
    float z = origin_.y + (float(row) + 0.5f) * size_.y / float(height_);
    std::uint8_t* out = &levels_[0][std::size_t(row) * std::size_t(width_) * 4];
    for (int col = 0; col < width_; ++col, out += 4) {
        Vec2 xz(origin_.x + (float(col) + 0.5f) * size_.x / float(width_), z);
        Surface s = surfaceAt(xz);
        Vec4 c = pattern_.colour(xz, s.height, s.slope);
        out[0] = toUnorm8(c.r);
        out[1] = toUnorm8(c.g);
        out[2] = toUnorm8(c.b);
        out[3] = toUnorm8(c.a);
    }
}

// The mean of the 2 x 2 texels above each texel (the last row or column repeated where the
// level above has an odd count).
void GroundBake::filterRow(int level, int row) {
    int aboveWidth = width(level - 1), aboveHeight = height(level - 1);
    // The clamp matters once the level above is a single row, where row 1 would lie past its end.
    const std::uint8_t* top = texels(level - 1, std::min(2 * row, aboveHeight - 1));
    const std::uint8_t* bottom = texels(level - 1, std::min(2 * row + 1, aboveHeight - 1));
    std::uint8_t* out =
        &levels_[std::size_t(level)][std::size_t(row) * std::size_t(width(level)) * 4];
    for (int col = 0; col < width(level); ++col) {
        std::size_t left = std::size_t(std::min(2 * col, aboveWidth - 1)) * 4;
        std::size_t right = std::size_t(std::min(2 * col + 1, aboveWidth - 1)) * 4;
        for (std::size_t k = 0; k < 4; ++k)
            out[std::size_t(col) * 4 + k] = std::uint8_t(
                (top[left + k] + top[right + k] + bottom[left + k] + bottom[right + k] + 2) / 4);
    }
}

// The slope (1 - the normal's height in the world) of each triangle of the terrain mesh, two a
// cell as heightFieldMesh splits it: a b c, then a c d.
std::vector<float> GroundBake::triangleSlopes() const {
    const engine::GroundCollider& g = ground_;
    int r = g.resolution;
    float cellX = g.size.x / float(r - 1), cellZ = g.size.y / float(r - 1);
    auto at = [&](int c, int w) { return g.heights[std::size_t(w * r + c)]; };
    std::vector<float> out;
    out.reserve(std::size_t(r - 1) * std::size_t(r - 1) * 2);
    for (int row = 0; row + 1 < r; ++row)
        for (int col = 0; col + 1 < r; ++col) {
            float a = at(col, row), b = at(col + 1, row), c = at(col + 1, row + 1),
                  d = at(col, row + 1);
            // Each triangle takes its X and Z gradients from its own two straight edges. The push
            // order is the index fieldPoint() returns: with 3 samples a side, cell (1, 1) owns
            // slopes 6 and 7.
            for (Vec3 n : {Vec3(-(b - a) / cellX, 1, -(c - b) / cellZ),
                           Vec3(-(c - d) / cellX, 1, -(d - a) / cellZ)})
                out.push_back(1 - std::abs(glm::normalize(normalToWorld_ * n).y));
        }
    return out;
}

// The surface of a ground that is the same everywhere: a plane (its tile has one height, so
// that it repeats), a level field, and a field without whole heights (drawn as nothing).
std::optional<GroundBake::Surface> GroundBake::evenSurface() const {
    const engine::GroundCollider& g = ground_;
    Vec3 up = glm::normalize(g.object().up());
    if (!g.isHeightField()) return Surface{g.object().position().y, 1 - std::abs(up.y)};
    if (slopes_.empty()) return Surface{};
    auto height = g.heights.front();
    // Equal heights are not enough, because a tilted object would still vary in world height.
    bool level = std::abs(up.y) > 1 - 1e-6f && std::all_of(g.heights.begin(), g.heights.end(),
                                                           [&](float h) { return h == height; });
    if (!level) return std::nullopt;
    return Surface{(toWorld_ * Vec4(0, height, 0, 1)).y, slopes_.front()};
}

// The height and the slope of the triangle the terrain mesh draws at (x, z).
GroundBake::Surface GroundBake::surfaceAt(Vec2 xz) const {
    if (even_) return *even_;
    const engine::GroundCollider& g = ground_;
    int r = g.resolution;
    Vec4 local = toLocal_ * Vec4(xz.x, 0, xz.y, 1);
    // The box of a turned field has corners outside the field; clamping gives those texels the
    // surface at its edge.
    float u = std::clamp(local.x * cellsPerMetre_.x, 0.0f, float(r - 1));
    float v = std::clamp(local.z * cellsPerMetre_.y, 0.0f, float(r - 1));
    FieldPoint p = fieldPoint(g, u, v);
    // This is just the Y row of the local-to-world product, with the field's height as the local
    // Y.
    float y = toWorld_[0][1] * local.x + toWorld_[1][1] * p.height + toWorld_[2][1] * local.z +
              toWorld_[3][1];
    return {y, slopes_[p.triangle]};
}

} // namespace render
