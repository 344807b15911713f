#pragma once
// Draws a SkinnedDrawList from GPU buffers made once per meshed model and level of detail: a
// posed model in a draw of its own with its bone palette, the models at rest (plants, rocks,
// anything standing still) in one instanced draw per mesh and level of detail. Skinning runs in
// the vertex stage: under a software renderer that is where vertices are transformed anyway,
// and it spares uploading posed vertices every frame. Needs a current GL 3.3 context.
#include "render/models/SkinnedDrawList.h"

#include <epoxy/gl.h>

#include <map>
#include <memory>

namespace render {
class GlProgram;
class ShadowMap;
} // namespace render

namespace render::models {

class ModelRenderer {
public:
    ModelRenderer();
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    // The program of the colour pass (kSkinnedVertexBody with the scene's model lighting); the
    // caller sets its view and lighting uniforms before draw().
    GlProgram& program() { return *program_; }
    // Draws the instances inside the view of `viewProjection`, at their levels of detail, with
    // the bound program, whose uniforms are at these locations (-1 for one it lacks).
    struct Uniforms {
        GLint bones = -1, tint = -1, still = -1;
    };
    void draw(const SkinnedDrawList& list, const Uniforms& uniforms,
              const engine::Mat4& viewProjection);
    // Draws the instances the shadow map begun in `map` takes now (the still ones or the moving
    // ones), with the depth program, each at the level of detail its size in the map's texels
    // calls for; the map counts them.
    void drawCasters(const SkinnedDrawList& list, ShadowMap& map);
    // Whether a sphere is (at least partly) inside the view of a view-projection matrix.
    static bool inView(const engine::Mat4& viewProjection, engine::Vec3 centre, float radius);
    Uniforms uniformsOf(const GlProgram& program) const;

private:
    struct Buffers {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLuint stillVao = 0, placements = 0; // the same mesh with per-instance placements
        GLsizei indexCount = 0;
    };
    // A still model's copy as its instance attributes hold it.
    struct Placed {
        engine::Mat4 transform;
        engine::Color tint;
    };
    // Still copies of one mesh at one level of detail, with their depth in the view.
    using BatchKey = std::pair<std::size_t, const engine::MeshedModel*>; // lod first: near first
    using Batch = std::vector<std::pair<float, const SkinnedInstance*>>;

    const Buffers& buffersOf(const std::shared_ptr<const engine::MeshedModel>& mesh,
                             std::size_t lod);
    // Draws the instances that pick(instance) gives a level of detail (an optional), at that
    // level; `viewProjection` orders the still ones. Returns how many were drawn.
    template <class Pick>
    std::size_t drawPicked(const SkinnedDrawList& list, const Uniforms& u,
                           const engine::Mat4& viewProjection, Pick pick);

    std::unique_ptr<GlProgram> program_, depthProgram_;
    std::map<std::pair<const engine::MeshedModel*, std::size_t>, Buffers> buffers_;
    std::vector<std::shared_ptr<const engine::MeshedModel>> kept_; // keeps the keys alive
    std::map<BatchKey, Batch> batches_; // this draw's, emptied before the next
    std::vector<Placed> placed_;
    std::vector<engine::Mat4> worldBones_; // a posed instance's palette in world space
};

} // namespace render::models
