#pragma once
// The sun's shadow map: a depth texture drawn from the sun (ShadowView) before the view, then
// read by the lit passes with hardware depth comparison. Most casters never move (plants,
// rocks), so they are drawn into a map of their own that is kept from frame to frame and drawn
// again only when the view or the still casters change; each frame the moving casters are
// drawn over a copy of it, mended only in the tiles where the last frame's moving casters lay.
// Drawers render their casters between begin() and end(): the instanced meshes through
// drawCasters(), other kinds of mesh (skinned ones) with their own program and
// view().lightViewProjection, as depth alone counts here, each caster they draw first passing
// takes(), and count them with countCasters().
// Needs a current GL 3.3 context.
#include "render/InstancedMesh.h"
#include "render/shadow/ShadowView.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <span>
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

    // Binds the map and sets up the depth program for `view`; `stillCasters` tells what the
    // still casters are (a key that changes with them). When the kept map does not hold them
    // for this view and key, redrawingStill() is true: the caller draws the still casters, then
    // calls moving(). end() gives back the framebuffer and viewport bound before begin().
    void begin(const ShadowView& view, std::uint64_t stillCasters);
    bool redrawingStill() const { return phase_ == Phase::Still; }
    // From here on the casters drawn are the moving ones, over a copy of the still ones.
    void moving();
    // Whether a caster in the bounding sphere goes into the map now: while redrawing the still
    // ones, a still caster that can throw a shadow anywhere into the map; after moving(), a
    // moving one that may shade the view (the first such copies the still map to draw over).
    bool takes(engine::Vec3 centre, float radius, bool still);
    // The instances of `list` that takes() keeps, drawn with `mesh`.
    void drawCasters(const InstancedMesh& mesh, std::span<const ModelInstance> list, bool still);
    // Counts casters that another drawer rendered into the map.
    void countCasters(std::size_t n) { (phase_ == Phase::Still ? still_ : moving_) += n; }
    void end();

    const ShadowView& view() const { return view_; }
    // The map of this frame: the kept one alone when no moving caster was drawn.
    GLuint texture() const { return copied_ ? depth_[kFrameMap] : depth_[kStillMap]; }
    int size() const { return size_; }
    // Models in the map of the last frame, still and moving (for tests and benchmarks).
    std::size_t castersDrawn() const { return still_ + moving_; }
    // Whether the last frame drew the still casters anew.
    bool stillRedrawn() const { return redrawn_; }

private:
    enum class Phase { Still, Moving };
    static constexpr int kStillMap = 0, kFrameMap = 1;
    static constexpr int kTile = 32; // texels: the frame map is mended from the still one in tiles
    // Makes the frame map the still one again before this frame's moving casters are drawn.
    void restoreFrameMap();
    void copyStill(int tileX, int tileY, int tilesWide, int tilesHigh);

    int size_, tiles_; // tiles a side
    bool copyImage_;   // glCopyImageSubData is there, else a blit copies
    GLuint framebuffer_[2]{}, depth_[2]{};
    std::unique_ptr<GlProgram> program_;
    // The frame map holds the still one but for the moving casters drawn into it, in `dirty_`
    // (tiles, row by row).
    bool frameHoldsStill_ = false;
    std::vector<bool> dirty_;
    ShadowView view_;
    std::uint64_t stillKey_ = 0;
    bool kept_ = false; // the still map holds the casters of view_ and stillKey_
    Phase phase_ = Phase::Moving;
    bool redrawn_ = false, copied_ = false;
    std::vector<ModelInstance> casters_;
    std::size_t still_ = 0, moving_ = 0;
    GLint previousFramebuffer_ = 0;
    GLint previousViewport_[4]{};
};

} // namespace render
