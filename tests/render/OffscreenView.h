#pragma once
// A hidden window with an off-screen target of its size, for tests that draw frames through the
// window's renderer and read them back. Needs a display (XvfbTest).
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace render_test {

class OffscreenView {
public:
    OffscreenView(int width, int height)
        : window_(render::hiddenWindow(width, height)), target_(width, height) {}

    // The frame `renderer` draws of `world`, RGBA from the top-left.
    std::vector<unsigned char> draw(render::Renderer& renderer, engine::World& world,
                                    render::HelpMode help = render::HelpMode::Hidden) {
        target_.bind();
        renderer.draw(world, target_.width(), target_.height(), help);
        return render::readPixels(target_.width(), target_.height());
    }

private:
    render::Window window_;
    render::RenderTarget target_;
};

} // namespace render_test
