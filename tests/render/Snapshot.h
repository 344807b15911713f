#pragma once
// The picture the window's renderer draws of a test world after `seconds` more of play.
#include "tests/render/Picture.h"
#include "tests/support/TestWorld.h"

namespace render_test {

// Fails the current test (and returns an empty picture) when it could not be written.
Picture snapshot(testing_support::TestWorld& t, double seconds, int width, int height);

// Where a world point shows in a picture of that size, pixels from the top-left; false when it
// is behind the active camera or off the picture.
bool pixelOf(engine::World& world, engine::Vec3 point, int width, int height, glm::ivec2& pixel);

} // namespace render_test
