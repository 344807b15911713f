#pragma once
// The 3D pass: the view of the active camera (Camera::active: the enabled camera of highest
// depth, so a bullet camera takes over while it flies), the sky from its clear colour, and every
// model piece and the ground lit by the sun and fogged by distance. Needs a current GL 3.3
// context.
#include "engine/core/World.h"
#include "render/SceneDrawList.h"
#include "render/ShapeMesh.h"

#include <epoxy/gl.h>

#include <array>
#include <memory>

namespace render {

class GlProgram;
namespace models {
class ModelRenderer;
}

// Unit vector towards the sun: high and behind a camera looking along +Z, so what it faces is lit.
engine::Vec3 towardSun();

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer of `width` x `height` pixels; without a camera it only
    // clears (menus are all UI).
    void draw(engine::World& world, int width, int height);
    // Gathers the frame's models without drawing them.
    void track(engine::World& world);
    const SceneDrawList& drawList() const { return drawList_; }

private:
    // A mesh with room for instances (the transform and colour of each copy).
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, instances = 0;
        GLsizei vertexCount = 0;
    };
    struct FieldMesh {
        engine::Ref<engine::GroundCollider> ground;
        std::size_t samples = 0;
        MeshBuffers mesh;
    };
    static MeshBuffers makeMesh(const std::vector<MeshVertex>& vertices);
    static void freeMesh(MeshBuffers& mesh);
    static void drawInstances(const MeshBuffers& mesh, const std::vector<ModelInstance>& list);
    const MeshBuffers& fieldMesh(const engine::GroundCollider& ground);
    void drawSky(const engine::Mat4& viewProjection, engine::Vec3 eye, engine::Color clear);
    void drawModels(const engine::Mat4& viewProjection, engine::Vec3 eye, float farClip,
                    engine::Color fog);
    // The view, sun and fog of the model programs.
    static void setLighting(const GlProgram& program, const engine::Mat4& viewProjection,
                            engine::Vec3 eye, float farClip, engine::Color fog);

    std::unique_ptr<GlProgram> sky_, models_;
    GLuint skyVao_ = 0;
    std::array<MeshBuffers, SceneDrawList::kMeshes> meshes_{};
    std::vector<FieldMesh> fields_;
    SceneDrawList drawList_;
    std::unique_ptr<models::ModelRenderer> skinnedModels_;
};

} // namespace render
