/*
 * Turns each plant kind's density into a grid over the vegetation's area and tries one random spot
 * per cell. A spot must pass the area's edge, the openness, the ground and the slope before it
 * becomes a Plant with its transform. The random shade and warmth are only stored there;
 * plantColor applies them to a colour later.
 */
#include "render/terrain/PlantScatter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kSquareMetresPerHectare = 10000;
constexpr std::size_t kMaxPlantsPerKind = 200000; // a typo in a density must not hang the load

// splitmix64: small, fast, and the same on every platform (unlike the standard distributions).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    float unit() { // 0 <= x < 1
        // Only the top 24 bits are used, as many as a float holds exactly, so the result cannot
        // round up to 1.
        return float(next() >> 40) / float(1 << 24);
    }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};
} // namespace

std::vector<Plant> scatterPlants(const engine::Vegetation& v, const GroundSurface& ground) {
    std::vector<Plant> plants;
    Vec2 extent = v.areaMax - v.areaMin;
    for (std::size_t k = 0; k < v.kinds.size(); ++k) {
        const engine::PlantKind& kind = v.kinds[k];
        if (kind.density <= 0 || extent.x <= 0 || extent.y <= 0) continue;
        // One plant per cell: 400 plants a hectare give 25 square metres each, a cell 5 m wide,
        // and so 20 columns over 100 m.
        float cell = std::sqrt(kSquareMetresPerHectare / kind.density);
        int cols = int(std::ceil(extent.x / cell)), rows = int(std::ceil(extent.y / cell));
        if (std::size_t(cols) * std::size_t(rows) > kMaxPlantsPerKind) {
            // Widening the cell by the square root of the excess thins both directions alike:
            // 800,000 cells are four times the cap, so the cell doubles and about 200,000 remain.
            cell *= std::sqrt(float(cols) * float(rows) / float(kMaxPlantsPerKind));
            cols = int(std::ceil(extent.x / cell));
            rows = int(std::ceil(extent.y / cell));
        }
        // Adding k gives each kind its own sequence, so the number of cells in one kind does not
        // shift the draws of the next.
        Random random(std::uint64_t(std::uint32_t(v.seed)) * 0x100000001B3ull + k);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                // Every cell draws the same numbers whether it is kept or not, so one plant's
                // fate never moves the others.
                Vec2 xz = v.areaMin + Vec2((float(col) + random.unit()) * cell,
                                           (float(row) + random.unit()) * cell);
                float keep = random.unit();
                float turn = random.between(0, 360), leanDir = random.between(0, 360);
                float lean = random.unit(), size = random.unit();
                float shade = random.between(-1, 1), warmth = random.between(-1, 1);
                // The grid is rounded up to whole cells and can stick out past areaMax, hence the
                // edge test. An openness of 0.25 keeps about a quarter of the spots.
                if (xz.x > v.areaMax.x || xz.y > v.areaMax.y || keep >= v.openness(xz)) continue;
                std::optional<float> y = ground.height(xz);
                // The slope comes last because it costs four more height reads.
                if (!y || ground.slope(xz) > kind.maxSlope) continue;
                Plant p;
                p.kind = k;
                p.position = {xz.x, *y, xz.y};
                p.scale = kind.scale.x + (kind.scale.y - kind.scale.x) * size;
                p.shade = shade;
                p.warmth = warmth;
                float leanRad = glm::radians(leanDir);
                Vec3 axis{std::cos(leanRad), 0, std::sin(leanRad)};
                // Read from right to left: scale, turn about the plant's own upright axis, lean,
                // then move to the foot. As the lean follows the turn, its direction does not
                // depend on the turn.
                p.transform =
                    glm::translate(engine::Mat4(1), p.position) *
                    glm::rotate(engine::Mat4(1), glm::radians(kind.maxLean * lean), axis) *
                    glm::rotate(engine::Mat4(1), glm::radians(turn), Vec3(0, 1, 0)) *
                    glm::scale(engine::Mat4(1), Vec3(p.scale));
                plants.push_back(p);
            }
    }
    return plants;
}

engine::Color plantColor(engine::Color c, const Plant& p, float jitter) {
    // With jitter 0.1, shade 1 and warmth 1, red is multiplied by 1.21, green by 1.1 and blue by
    // 0.99 before the clamp.
    float k = 1 + jitter * p.shade, warm = jitter * p.warmth;
    return {std::clamp(c.r * k * (1 + warm), 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k * (1 - warm), 0.0f, 1.0f), c.a};
}

} // namespace render
