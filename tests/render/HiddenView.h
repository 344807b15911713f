#pragma once
// A hidden window with an off-screen target of its size and the window's renderer, for tests
// that draw a world and read back the picture or what the renderer gathered for it.
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace render_test {

struct HiddenView {
    HiddenView(int width, int height)
        : width(width), height(height), window(options(width, height)), target(width, height) {}
    // One frame of `world`, help hidden, into the target.
    void draw(engine::World& world) {
        target.bind();
        renderer.draw(world, width, height, render::HelpMode::Hidden);
    }
    static render::WindowOptions options(int width, int height) {
        render::WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        return o;
    }

    int width, height;
    render::Window window; // first: the others need its GL context
    render::RenderTarget target;
    render::Renderer renderer;
};

} // namespace render_test
