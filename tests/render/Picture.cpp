/*
 * Decodes an image file once into packed RGBA bytes, top row first, and answers every later colour
 * query from that copy. The free functions compare such colours and ignore alpha.
 */
#include "tests/render/Picture.h"

#include <algorithm>
#include <cmath>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace render_test {

using engine::Color;

Picture::Picture(const std::filesystem::path& file) {
    int channels = 0;
    // The final 4 forces four channels whatever the file holds, which the indexing below relies
    // on.
    unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 4);
    if (!data) {
        width_ = height_ = 0;
        return;
    }
    rgba_.assign(data, data + std::size_t(width_) * std::size_t(height_) * 4);
    stbi_image_free(data);
}

Color Picture::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const unsigned char* p = &rgba_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Picture::atCanvas(engine::Vec2 c) const {
    float scale = float(height_) / 1080.0f;
    // Height alone sets the scale. In a 360-pixel-high picture, canvas (100, 60) reads pixel (33,
    // 340); canvas y = 0 gives row 360, which at() clamps to 359.
    return at(int(c.x * scale), int(float(height_) - c.y * scale));
}

std::size_t Picture::distinctColors() const {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba_.size(); i += 4)
        seen.insert(std::uint32_t(rgba_[i]) << 16 | std::uint32_t(rgba_[i + 1]) << 8 |
                    rgba_[i + 2]);
    return seen.size();
}

bool near(Color a, Color b, float t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

bool sameHue(Color a, Color b, float t) {
    float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
    // Black has no shares to compare, so it matches nothing, not even black.
    if (sa <= 0 || sb <= 0) return false;
    return near({a.r / sa, a.g / sa, a.b / sa, 1}, {b.r / sb, b.g / sb, b.b / sb, 1}, t);
}

} // namespace render_test
