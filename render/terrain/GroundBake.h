#pragma once
// The slowly varying colour of a ground, worked out on the CPU once: grass on the level, dry
// grass in broad patches and higher up, dirt where it steepens and in middle-sized patches, rock
// on steep slopes. It depends only on the world position, the height and the slope, so the
// terrain pass reads it from a texture and adds only the fine grain per pixel. A height field
// bakes over its extent; an infinite plane bakes a tile that repeats seamlessly. The bake runs in
// row slices so that a large ground never stalls a frame.
#include "engine/graphics/GroundPalette.h"
#include "engine/physics/GroundCollider.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace render {

// Value noise, 0..1, a cell per unit; with `period` > 0 it repeats every `period` cells.
class LatticeNoise {
public:
    explicit LatticeNoise(float period = 0);
    float operator()(engine::Vec2 p);

private:
    float period_;
    engine::Vec2 cell_{0.5f}; // no cell: lattice corners are whole numbers
    std::array<float, 4> corners_{};
};

// The ground's colour as a function of place, height and slope (groundColour below); it keeps
// its noise cells between calls, so a bake that walks the texels in order reads few hashes.
class GroundPattern {
public:
    // The palette is copied: the pattern outlives no scene but need not point into one.
    explicit GroundPattern(float tile = 0, const engine::GroundPalette& palette = {});
    engine::Vec4 colour(engine::Vec2 xz, float height, float slope);
    // The cells after which the broad and the middle noise repeat for a tile (0: never).
    static engine::Vec2 periods(float tile);

private:
    LatticeNoise broad_, middle_;
    engine::Color grass_, dryGrass_, dirt_, rock_;
};

// The colour at world (x, z) before the fine grain and the light: rgb, and in alpha the middle
// noise (0..1) that brightens it a little. With `tile` > 0 (metres) it repeats every tile.
engine::Vec4 groundColour(engine::Vec2 xz, float height, float slope, float tile = 0,
                          const engine::GroundPalette& palette = {});

class GroundBake {
public:
    // The plane's tile, in metres: whole cells of both the broad and the middle noise.
    static constexpr float kPlaneTile = 400;

    // Texels of `texel` metres at least, and no more than `maxSide` a side.
    GroundBake(const engine::GroundCollider& ground, float texel, int maxSide);

    // Rows of a level of the texture made by one call of bake().
    struct Band {
        int level = 0, firstRow = 0, rows = 0;
    };
    // Makes rows until `budget` (in texels of level 0) is spent, whole rows: level 0, then each
    // smaller level of the mipmap chain, a box filter of the one above (an eighth of a baked
    // texel each). Appends the rows made to `bands`, a band a level; returns what it spent.
    long bake(long budget, std::vector<Band>& bands);
    bool done() const { return level_ == int(levels_.size()); }
    // The whole bake's cost in bake()'s units.
    long cost() const;

    // The texture's place on the world's XZ plane: texture coordinates are
    // (xz - origin) / size; it repeats for a plane and ends at the field's edges otherwise.
    engine::Vec2 origin() const { return origin_; }
    engine::Vec2 size() const { return size_; }
    bool repeats() const { return tile_ > 0; }
    int levels() const { return int(levels_.size()); }
    int width(int level = 0) const { return std::max(1, width_ >> level); }
    int height(int level = 0) const { return std::max(1, height_ >> level); }
    // RGBA8 texels of a level from a row on, row by row along +Z, each row along +X.
    const std::uint8_t* texels(int level, int row = 0) const {
        return &levels_[std::size_t(level)][std::size_t(row) * std::size_t(width(level)) * 4];
    }

private:
    struct Surface {
        float height = 0, slope = 0;
    };
    Surface surfaceAt(engine::Vec2 xz) const;
    std::optional<Surface> evenSurface() const;
    std::vector<float> triangleSlopes() const;
    void bakeRow(int row);
    void filterRow(int level, int row);

    const engine::GroundCollider& ground_;
    GroundPattern pattern_;
    engine::Mat4 toWorld_{1}, toLocal_{1};
    glm::mat3 normalToWorld_{1};
    engine::Vec2 cellsPerMetre_{1};
    std::vector<float> slopes_; // of a height field's triangles
    std::optional<Surface> even_;
    engine::Vec2 origin_{0}, size_{1};
    float tile_ = 0; // metres for a plane, 0 for a field
    int width_ = 1, height_ = 1;
    int level_ = 0, row_ = 0; // the next row to make
    std::vector<std::vector<std::uint8_t>> levels_;
};

} // namespace render
