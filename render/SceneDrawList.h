#pragma once
// What the 3D pass draws this frame: every piece of every enabled Model on an active object,
// grouped by mesh so that each mesh is drawn once with all its instances, and the ground of
// GroundColliders on objects without a model of their own (for the terrain pass). Models under
// an Animator are one animal, posed together from its state (see AnimalPose). A model on an
// object carrying a Slider outside any canvas is a health bar, drawn as one (see HealthBars).
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/graphics/Model.h"
#include "engine/physics/GroundCollider.h"
#include "render/AnimalPose.h"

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

// Where an animal's posed pieces are, in world space, this frame.
struct AnimalBounds {
    const engine::Animator* animator;
    engine::Vec3 min, max;
};

class SceneDrawList {
public:
    static constexpr int kMeshes = int(engine::ModelShape::None);

    // `eye` and `farClip` of the viewing camera place the infinite ground planes.
    void collect(engine::World& world, AnimalPoses& poses, engine::Vec3 eye, float farClip);
    const std::vector<ModelInstance>& instances(engine::ModelShape mesh) const {
        return byMesh_[std::size_t(mesh)];
    }
    // Grounds; height-field meshes are the renderer's to build and keep.
    const std::vector<GroundInstance>& grounds() const { return grounds_; }
    const std::vector<AnimalBounds>& animals() const { return animalBounds_; }
    std::size_t size() const;

    // Adds one part of a model whose space goes to world by `modelToWorld`, in `color`.
    void addPart(const engine::Mat4& modelToWorld, const engine::ModelPart& part,
                 engine::Color color);

private:
    struct Animal {
        const engine::Animator* animator;
        std::vector<const engine::Model*> models;
    };
    void addAnimal(const Animal& animal, AnimalPoses& poses, double gameTime);
    // `placed` takes the unit piece to world but for its size.
    void addPiece(const engine::Mat4& placed, engine::ModelShape shape, engine::Vec3 size,
                  engine::Color color);
    void addGround(const engine::GroundCollider& ground, engine::Vec3 eye, float farClip);

    std::array<std::vector<ModelInstance>, kMeshes> byMesh_;
    std::vector<GroundInstance> grounds_;
    std::vector<Animal> animals_;
    std::vector<AnimalBounds> animalBounds_;
};

} // namespace render
