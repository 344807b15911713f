#pragma once
// What the 3D pass draws this frame: every piece of every enabled Model on an active object,
// grouped by mesh so that each mesh is drawn once with all its instances, the ground of
// GroundColliders on objects without a model of their own, and the posed models made from data
// (SkinnedModel, see render/models).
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

class SceneDrawList {
public:
    static constexpr int kMeshes = int(engine::ModelShape::None);

    // `eye` and `farClip` of the viewing camera place the infinite ground planes;
    // `pixelsPerMetre` (at one metre) picks the models' levels of detail.
    void collect(engine::World& world, engine::Vec3 eye, float farClip, float pixelsPerMetre = 600);
    const std::vector<ModelInstance>& instances(engine::ModelShape mesh) const {
        return byMesh_[std::size_t(mesh)];
    }
    // Height-field grounds; their meshes are the renderer's to build and keep.
    const std::vector<const engine::GroundCollider*>& heightFields() const { return fields_; }
    const models::SkinnedDrawList& skinned() const { return skinned_; }
    std::size_t size() const;

private:
    // `placed` takes the unit piece to world but for its size.
    void addPiece(const engine::Mat4& placed, engine::ModelShape shape, engine::Vec3 size,
                  engine::Color color);
    void addGround(const engine::GroundCollider& ground, engine::Vec3 eye, float farClip);

    std::array<std::vector<ModelInstance>, kMeshes> byMesh_;
    std::vector<const engine::GroundCollider*> fields_;
    models::SkinnedDrawList skinned_;
};

} // namespace render
