#pragma once
// What the 3D pass draws this frame: every piece of every enabled Model on an active object,
// grouped by mesh so that each mesh is drawn once with all its instances, the ground of
// GroundColliders on objects without a model of their own (for the terrain pass), and the posed
// models made from data (SkinnedModel, see render/models). A model on an object carrying a
// Slider outside any canvas is a health bar, drawn as one (see HealthBars).
#include "engine/core/World.h"
#include "engine/graphics/Model.h"
#include "engine/physics/GroundCollider.h"
#include "render/models/SkinnedDrawList.h"

#include <array>
#include <vector>

namespace render {

struct ModelInstance {
    engine::Mat4 transform; // unit mesh to world
    engine::Color color;
};

// A ground as drawn: a height field's mesh in its object's space, or the unit plane.
struct GroundInstance {
    const engine::GroundCollider* ground;
    engine::Mat4 transform;
};

class SceneDrawList {
public:
    static constexpr int kMeshes = int(engine::ModelShape::None);

    // `eye` and `farClip` of the viewing camera place the infinite ground planes;
    // `pixelsPerMetre` (at one metre) picks the models' levels of detail.
    void collect(engine::World& world, engine::Vec3 eye, float farClip, float pixelsPerMetre = 600);
    const std::vector<ModelInstance>& instances(engine::ModelShape mesh) const {
        return byMesh_[std::size_t(mesh)];
    }
    // Grounds; height-field meshes are the renderer's to build and keep.
    const std::vector<GroundInstance>& grounds() const { return grounds_; }
    const models::SkinnedDrawList& skinned() const { return skinned_; }
    // Adds a still model made from data ("model:NAME"), after collect().
    void addModel(engine::World& world, std::string_view model, const engine::Mat4& transform,
                  engine::Color tint);
    std::size_t size() const;

    // Adds one part of a model whose space goes to world by `modelToWorld`, in `color`.
    void addPart(const engine::Mat4& modelToWorld, const engine::ModelPart& part,
                 engine::Color color);

private:
    // `placed` takes the unit piece to world but for its size.
    void addPiece(const engine::Mat4& placed, engine::ModelShape shape, engine::Vec3 size,
                  engine::Color color);
    void addGround(const engine::GroundCollider& ground, engine::Vec3 eye, float farClip);

    std::array<std::vector<ModelInstance>, kMeshes> byMesh_;
    std::vector<GroundInstance> grounds_;
    models::SkinnedDrawList skinned_;
    models::LodView lodView_;
};

} // namespace render
