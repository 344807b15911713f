#pragma once
// The sun's shadow map: a depth texture drawn from the sun (ShadowView) before the view, then
// read by the lit passes with hardware depth comparison. Any drawer renders its casters between
// begin() and end(): the instanced meshes through drawCasters(), other kinds of mesh (skinned
// ones) with their own program and view().lightViewProjection, as depth alone counts here, and
// counts them with countCasters().
// Needs a current GL 3.3 context.
#include "render/InstancedMesh.h"
#include "render/shadow/ShadowView.h"

#include <epoxy/gl.h>

#include <memory>
#include <vector>

namespace render {

class GlProgram;

// The fragment stage of a depth-only pass, for any vertex stage that draws casters.
extern const char* const kDepthFragment;

class ShadowMap {
public:
    explicit ShadowMap(int size = kShadowMapSize);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the map, clears it and sets up the depth program; end() gives back the framebuffer
    // and viewport that were bound before.
    void begin(const ShadowView& view);
    // The instances of `list` that can cast into the map, drawn with `mesh`.
    void drawCasters(const InstancedMesh& mesh, const std::vector<ModelInstance>& list);
    // Counts casters that another drawer rendered into the map.
    void countCasters(std::size_t n) { castersDrawn_ += n; }
    void end();

    const ShadowView& view() const { return view_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }
    // Models drawn into the map in the last frame (for tests and benchmarks).
    std::size_t castersDrawn() const { return castersDrawn_; }

private:
    int size_;
    GLuint framebuffer_ = 0, depth_ = 0;
    std::unique_ptr<GlProgram> program_;
    ShadowView view_;
    std::vector<ModelInstance> casters_;
    std::size_t castersDrawn_ = 0;
    GLint previousFramebuffer_ = 0;
    GLint previousViewport_[4]{};
};

} // namespace render
