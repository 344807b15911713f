/*
 * Steps a test world on through the screenshot code and loads the written file back as a picture,
 * and finds the pixel of such a picture where a world point shows.
 */
#include "tests/render/Snapshot.h"

#include "engine/graphics/Camera.h"
#include "render/ScreenshotTaker.h"

#include <gtest/gtest.h>

namespace render_test {

Picture snapshot(testing_support::TestWorld& t, double seconds, int width, int height) {
    render::ScreenshotOptions o;
    o.file = t.dataDir() / "shot.png";
    // An absolute clock time, hence the world's present time is added.
    o.seconds = t->clock().real + seconds;
    o.width = width;
    o.height = height;
    std::string problem;
    bool written = render::captureScreenshot(
        t.world(), o, [&t](double dt) { t->step(dt); }, problem);
    EXPECT_TRUE(written) << problem;
    return Picture(o.file);
}

bool pixelOf(engine::World& world, engine::Vec3 point, int width, int height, glm::ivec2& pixel) {
    engine::Camera* camera = engine::Camera::active(world);
    if (!camera) return false;
    engine::Vec3 v = camera->worldToViewport(point);
    // Viewport y grows upwards, pixel rows downwards: at height 360 a y of 0.75 gives row 90.
    pixel = {int(v.x * float(width)), int((1 - v.y) * float(height))};
    return v.z > 0 && pixel.x >= 0 && pixel.y >= 0 && pixel.x < width && pixel.y < height;
}

} // namespace render_test
