#pragma once
// The effects pass: after the 3D pass, with its depth buffer, every particle as a soft disc
// facing the camera (depth tested, not written, alpha blended). Needs a current GL 3.3 context.
#include "engine/core/World.h"
#include "render/effects/ParticleDrawList.h"

#include <epoxy/gl.h>

#include <memory>

namespace render {

class GlProgram;

class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    // Draws the particles as the active camera sees them; nothing without a camera.
    void draw(engine::World& world);
    const ParticleDrawList& drawList() const { return list_; }

private:
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
    ParticleDrawList list_;
};

} // namespace render
