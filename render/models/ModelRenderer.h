#pragma once
// Draws a SkinnedDrawList: one draw per instance with its bone palette, from GPU buffers made
// once per meshed model and level of detail. Skinning runs in the vertex stage: under a
// software renderer that is where vertices are transformed anyway, and it spares uploading
// posed vertices every frame. Needs a current GL 3.3 context.
#include "render/models/SkinnedDrawList.h"

#include <epoxy/gl.h>

#include <map>
#include <memory>

namespace render {
class GlProgram;
}

namespace render::models {

class ModelRenderer {
public:
    ModelRenderer();
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    // The program of the colour pass (kSkinnedVertex with the scene's model lighting); the
    // caller sets its view and lighting uniforms before draw().
    GlProgram& program() { return *program_; }
    // A depth-only program on the same vertex stage, for shadow maps.
    GlProgram& depthProgram() { return *depthProgram_; }
    // Draws the instances inside the view of `viewProjection` with the bound program, whose
    // uModel, uBones and uTint uniforms are at these locations (-1 for one it lacks). A shadow
    // pass gives its light's matrix, so that casters out of the camera's view still cast.
    struct Uniforms {
        GLint model = -1, bones = -1, tint = -1;
    };
    void draw(const SkinnedDrawList& list, const Uniforms& uniforms,
              const engine::Mat4& viewProjection);
    // Whether a sphere is (at least partly) inside the view of a view-projection matrix.
    static bool inView(const engine::Mat4& viewProjection, engine::Vec3 centre, float radius);
    Uniforms uniformsOf(const GlProgram& program) const;

private:
    struct Buffers {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    const Buffers& buffersOf(const std::shared_ptr<const engine::MeshedModel>& mesh,
                             std::size_t lod);

    std::unique_ptr<GlProgram> program_, depthProgram_;
    std::map<std::pair<const engine::MeshedModel*, std::size_t>, Buffers> buffers_;
    std::vector<std::shared_ptr<const engine::MeshedModel>> kept_; // keeps the keys alive
};

} // namespace render::models
