#include "render/SceneDrawList.h"

#include "engine/animation/Animator.h"
#include "render/GroundMesh.h"
#include "render/RagdollCheck.h"

#include <algorithm>

namespace render {

using engine::Mat4;
using engine::ModelPart;
using engine::ModelShape;
using engine::Vec3;

void SceneDrawList::collect(engine::World& world, AnimalPoses& poses, Vec3 eye, float farClip) {
    for (auto& list : byMesh_)
        list.clear();
    fields_.clear();
    poses.prune();
    double gameTime = world.clock().game;
    for (engine::Model* model : world.findAll<engine::Model>())
        if (model->enabled()) addModel(*model, poses, gameTime);
    for (engine::GroundCollider* ground : world.findAll<engine::GroundCollider>())
        if (ground->enabled() && !ground->object().get<engine::Model>())
            addGround(*ground, eye, farClip);
}

void SceneDrawList::addGround(const engine::GroundCollider& ground, Vec3 eye, float farClip) {
    if (ground.isHeightField())
        fields_.push_back(&ground);
    else
        byMesh_[std::size_t(ModelShape::Plane)].push_back(
            {groundPlaneTransform(ground, eye, farClip), kGroundColor});
}

std::size_t SceneDrawList::size() const {
    std::size_t n = fields_.size();
    for (const auto& list : byMesh_)
        n += list.size();
    return n;
}

void SceneDrawList::addModel(const engine::Model& model, AnimalPoses& poses, double gameTime) {
    const engine::SceneObject& object = model.object();
    const std::vector<ModelPart> pieces = model.pieces();
    Mat4 toWorld = object.localToWorld();
    const auto* animator = object.getInParent<engine::Animator>();
    if (!animator || !animator->enabled()) {
        for (const ModelPart& p : pieces)
            addPiece(toWorld, p, p.color);
        return;
    }
    // The pose moves the figure in the animator object's space, whichever object holds the model.
    const engine::SceneObject& animal = animator->object();
    AnimalPose pose = poses.poseOf(*animator, gameTime, isRagdoll(animal));
    AnimalFigure figure(pieces);
    Mat4 animalToWorld = animal.localToWorld();
    Mat4 posed = animalToWorld * figure.bodyTransform(pose) * glm::inverse(animalToWorld) * toWorld;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        addPiece(posed * figure.pieceTransform(pose, i), pieces[i],
                 AnimalFigure::tint(pose, pieces[i].color));
}

void SceneDrawList::addPiece(const Mat4& toWorld, const ModelPart& piece, engine::Color color) {
    Mat4 placed = glm::translate(toWorld, piece.offset) * glm::mat4_cast(piece.rotation);
    if (piece.shape != ModelShape::Capsule) {
        if (piece.shape != ModelShape::None)
            byMesh_[std::size_t(piece.shape)].push_back({glm::scale(placed, piece.size), color});
        return;
    }
    // A capsule along Y: a cylinder between two half-buried spheres, so the ends stay round.
    Vec3 s = piece.size;
    float radius = std::min(s.x, s.z) * 0.5f;
    float shaft = std::max(s.y - 2 * radius, 0.0f);
    if (shaft > 0)
        byMesh_[std::size_t(ModelShape::Cylinder)].push_back(
            {glm::scale(placed, Vec3(s.x, shaft, s.z)), color});
    for (float end : {-0.5f, 0.5f}) {
        Mat4 cap = glm::translate(placed, Vec3(0, end * shaft, 0));
        byMesh_[std::size_t(ModelShape::Sphere)].push_back(
            {glm::scale(cap, Vec3(s.x, 2 * radius, s.z)), color});
    }
}

} // namespace render
