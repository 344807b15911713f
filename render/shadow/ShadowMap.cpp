/*
 * Renders casters into two depth textures of equal size, one for the still casters and one that
 * starts as its copy and takes the moving ones. A frame runs begin(), then the still casters and
 * moving() if redrawingStill() is true, then the moving casters and end(). The first moving caster
 * that takes() accepts switches the bound framebuffer from the still map to the frame map, so a
 * drawer has to ask takes() before it issues its draw. Tiles marked there steer the next
 * restoreFrameMap().
 */
#include "render/shadow/ShadowMap.h"

#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

namespace render {

namespace {
// A mat4 attribute fills four consecutive locations, here 2 to 5, one column each.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// A unit mesh of any of our shapes fits in a sphere of this radius per unit of scale.
constexpr float kUnitMeshRadius = 0.87f;
} // namespace

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The tile count rounds up, so the last row and column may be partial: a size of 100 gives 4 tiles
// a side, the last one 4 texels wide.
ShadowMap::ShadowMap(int size)
    : size_(size), tiles_((size + kTile - 1) / kTile),
      copyImage_(epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image")),
      program_(std::make_unique<GlProgram>(kDepthVertex, kDepthFragment)),
      dirty_(std::size_t(tiles_ * tiles_)) {
    glGenTextures(2, depth_);
    glGenFramebuffers(2, framebuffer_);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    bool complete = true;
    for (int map : {kStillMap, kFrameMap}) {
        glBindTexture(GL_TEXTURE_2D, depth_[map]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // One texel per lookup: filtered comparison reads four, which a software renderer feels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_[map]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_[map], 0);
        // With no colour attachment, both buffers must be off for the framebuffer to count as
        // complete in GL 3.3.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        // The destructor does not run when a constructor throws, so the GL names are released
        // here.
        glDeleteFramebuffers(2, framebuffer_);
        glDeleteTextures(2, depth_);
        throw std::runtime_error("the shadow map's framebuffer is incomplete");
    }
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(2, framebuffer_);
    glDeleteTextures(2, depth_);
}

void ShadowMap::begin(const ShadowView& view, std::uint64_t stillCasters) {
    // Compared before view_ and stillKey_ are overwritten below, as they still describe what the
    // still map holds.
    kept_ =
        kept_ && stillKey_ == stillCasters && view_.lightViewProjection == view.lightViewProjection;
    view_ = view;
    stillKey_ = stillCasters;
    phase_ = kept_ ? Phase::Moving : Phase::Still;
    redrawn_ = !kept_;
    copied_ = false;
    if (redrawn_) {
        // The still count is reset only on a redraw, so on kept frames castersDrawn() still
        // includes the casters in the kept map. The frame map now copies an outdated still map, so
        // mending tiles would not be enough.
        still_ = 0;
        frameHoldsStill_ = false;
    }
    moving_ = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_[kStillMap]);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin pieces (leaves, bars) cast from either side
    // Pushed away from the sun by the slope, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // On a kept frame the still map is bound here too, and a clear would wipe the casters it
    // keeps.
    if (redrawn_) glClear(GL_DEPTH_BUFFER_BIT);
    program_->use();
    glUniformMatrix4fv(program_->uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.lightViewProjection));
}

void ShadowMap::moving() {
    phase_ = Phase::Moving;
    kept_ = true;
}

bool ShadowMap::takes(engine::Vec3 centre, float radius, bool still) {
    if (still != (phase_ == Phase::Still) || !view_.casts(centre, radius)) return false;
    // A still caster skips the shades() test because its map outlives this camera view: the camera
    // may turn while the light's matrix stays the same, and the caster's shadow then comes into
    // sight.
    if (still) return true;
    if (!view_.shades(centre, radius)) return false;
    if (!copied_) restoreFrameMap();
    // The tiles the caster's sphere covers in the map, to be restored next frame.
    engine::Vec4 clip = view_.lightViewProjection * engine::Vec4(centre, 1);
    // The projection is orthographic, so clip coordinates need no divide and a radius scales
    // evenly to texels. With size 1024, a box 64 wide and a radius of 2, that is 32 texels; a
    // centre at 0 then spans texels 480 to 544, tiles 15 to 17.
    float texels = radius * float(size_) / (view_.boxMax.x - view_.boxMin.x);
    auto tile = [&](float ndc, float sign) {
        // Clamped as a float: a huge caster's texel lies far beyond what an int holds.
        float texel =
            std::clamp((ndc * 0.5f + 0.5f) * float(size_) + sign * texels, 0.0f, float(size_ - 1));
        return std::clamp(int(texel) / kTile, 0, tiles_ - 1);
    };
    for (int y = tile(clip.y, -1); y <= tile(clip.y, 1); ++y)
        for (int x = tile(clip.x, -1); x <= tile(clip.x, 1); ++x)
            dirty_[std::size_t(y * tiles_ + x)] = true;
    return true;
}

void ShadowMap::restoreFrameMap() {
    copied_ = true;
    // Neither map bound while copying: a software renderer flushes its queue before each copy
    // touching the framebuffer it draws into.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer_));
    if (!frameHoldsStill_) {
        copyStill(0, 0, tiles_, tiles_);
        frameHoldsStill_ = true;
    } else {
        // Only where last frame's moving casters lay, a run of tiles along a row at a time.
        for (int y = 0; y < tiles_; ++y)
            for (int x = 0; x < tiles_;) {
                // For flags 0 1 1 0 this copies one run of two tiles from x = 1. The tile at end
                // is clean or past the row, so the scan resumes after it.
                int end = x;
                while (end < tiles_ && dirty_[std::size_t(y * tiles_ + end)])
                    ++end;
                if (end > x) copyStill(x, y, end - x, 1);
                x = end + 1;
            }
    }
    // Cleared only once the marks are used; takes() marks the new caster's tiles after this
    // returns. If no moving caster comes, the marks wait for a later frame.
    std::fill(dirty_.begin(), dirty_.end(), false);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_[kFrameMap]);
}

void ShadowMap::copyStill(int tileX, int tileY, int tilesWide, int tilesHigh) {
    int x = tileX * kTile, y = tileY * kTile;
    // Cuts a partial last tile at the map's edge.
    int w = std::min(tilesWide * kTile, size_ - x), h = std::min(tilesHigh * kTile, size_ - y);
    if (copyImage_) {
        glCopyImageSubData(depth_[kStillMap], GL_TEXTURE_2D, 0, x, y, 0, depth_[kFrameMap],
                           GL_TEXTURE_2D, 0, x, y, 0, w, h, 1);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_[kStillMap]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_[kFrameMap]);
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void ShadowMap::drawCasters(const InstancedMesh& mesh, std::span<const ModelInstance> list,
                            bool still) {
    casters_.clear();
    for (const ModelInstance& m : list) {
        // The longest column bounds the sphere under uneven scaling.
        float scale = std::max({glm::length(engine::Vec3(m.transform[0])),
                                glm::length(engine::Vec3(m.transform[1])),
                                glm::length(engine::Vec3(m.transform[2]))});
        // Alpha is tested first because takes() has side effects: a faint instance must not
        // trigger the copy or mark tiles. The whole list is filtered before drawing, as takes()
        // may change the framebuffer.
        if (m.color.a > 0.5f && takes(engine::Vec3(m.transform[3]), scale * kUnitMeshRadius, still))
            casters_.push_back(m);
    }
    countCasters(casters_.size());
    if (casters_.empty()) return;
    program_->use(); // a drawer of other meshes may have bound its own
    mesh.draw(casters_);
}

void ShadowMap::end() {
    kept_ = true;
    phase_ = Phase::Moving;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2],
               previousViewport_[3]);
}

} // namespace render
