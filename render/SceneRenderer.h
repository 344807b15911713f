#pragma once
// The 3D pass: the view of the active camera (Camera::active: the enabled camera of highest
// depth, so a bullet camera takes over while it flies). A frame is gathered first (the light,
// the models, the plants in view, the shadow's box), then drawn: the sun's shadow map, the
// models and the terrain, lit by the sun and fogged into the horizon, and the sky behind them.
// Needs a current GL 3.3 context.
#include "engine/core/World.h"
#include "render/InstancedMesh.h"
#include "render/LensMask.h"
#include "render/SceneDrawList.h"
#include "render/ViewShownThrough.h"
#include "render/shadow/ShadowMap.h"
#include "render/shadow/StillCasters.h"
#include "render/sky/SceneLight.h"
#include "render/sky/SkyPass.h"
#include "render/terrain/TerrainPass.h"
#include "render/terrain/VegetationDraw.h"

#include <array>
#include <memory>
#include <optional>

namespace render {

class GlProgram;
namespace models {
class ModelRenderer;
}

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the view into the bound framebuffer of `width` x `height` pixels, only through
    // `lens` when given; without a camera it only clears (menus are all UI).
    void draw(engine::World& world, int width, int height,
              std::optional<LensView> lens = std::nullopt);
    // Gathers the frame's models without drawing them, and bakes new grounds' colour in full.
    void track(engine::World& world);
    const SceneDrawList& drawList() const { return drawList_; }
    const VegetationDraw& vegetation() const { return vegetation_; }
    const ShadowMap& shadowMap() const { return shadowMap_; }
    const SceneLight& light() const { return light_; }

private:
    struct FieldMesh {
        engine::Ref<engine::GroundCollider> ground;
        std::size_t samples = 0;
        InstancedMesh mesh;
    };
    const InstancedMesh& groundMesh(const engine::GroundCollider& ground);
    void gather(engine::World& world, const engine::Camera& camera, float pixelsPerMetre);
    void drawShadows(engine::World& world);
    // The opaque instances, or the translucent ones (blended, leaving the depth as it is).
    void drawModels(const engine::Mat4& viewProjection, engine::Vec3 eye, bool translucent);
    void drawSkinned(const engine::Mat4& viewProjection, engine::Vec3 eye);
    void drawTerrain(const engine::Mat4& viewProjection, engine::Vec3 eye);

    std::unique_ptr<GlProgram> models_;
    SkyPass sky_;
    LensMask lensMask_;
    TerrainPass terrain_;
    ShadowMap shadowMap_;
    std::array<InstancedMesh, SceneDrawList::kMeshes> meshes_{};
    std::vector<FieldMesh> fields_;
    SceneDrawList drawList_;
    std::unique_ptr<models::ModelRenderer> skinnedModels_;
    VegetationDraw vegetation_;
    SceneLight light_;
    ShadowView shadow_;
    StillCasters stillCasters_;
    // Pieces of objects' models at the head of each mesh's list, before the plants'.
    std::array<std::size_t, SceneDrawList::kMeshes> objectPieces_{};
    std::vector<ModelInstance> part_; // this frame's opaque or translucent instances of a mesh
};

} // namespace render
