#pragma once
// A PNG read back for checks: its size and the colour at a pixel (0..1 per channel).
#include "engine/core/Math.h"

#include <filesystem>
#include <vector>

namespace render_test {

class Picture {
public:
    // Empty (width 0) when the file cannot be read as an image.
    explicit Picture(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixel (x, y) counted from the top-left, as files store them.
    engine::Color at(int x, int y) const;
    // The colour where a canvas point shows (canvas origin bottom-left, height 1080).
    engine::Color atCanvas(engine::Vec2 canvasPoint) const;
    std::size_t distinctColors() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgba_;
};

// Channel by channel within `tolerance`.
bool near(engine::Color a, engine::Color b, float tolerance);
// Same share of red, green and blue (hue and saturation, whatever the lighting).
bool sameHue(engine::Color a, engine::Color b, float tolerance);

} // namespace render_test
