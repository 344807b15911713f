#pragma once
// The sky behind everything, drawn after the opaque scene where nothing else is: one triangle
// over the screen at the far plane, each pixel shaded by its view direction from the horizon
// colour up to the zenith (SkyColors::along), with the sun's disc and glow where it stands.
// Needs a current GL 3.3 context.
#include "render/sky/SceneLight.h"

#include <epoxy/gl.h>

#include <memory>

namespace render {

class GlProgram;

class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    void draw(const engine::Mat4& viewProjection, engine::Vec3 eye, const SceneLight& light);

private:
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0;
};

} // namespace render
