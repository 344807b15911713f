#include "render/SceneDrawList.h"

#include "render/GroundMesh.h"
#include "render/RagdollCheck.h"

#include <algorithm>

namespace render {

using engine::Mat4;
using engine::ModelPart;
using engine::ModelShape;
using engine::Vec3;

namespace {
Mat4 placement(const ModelPart& p) {
    return glm::translate(Mat4(1), p.offset) * glm::mat4_cast(p.rotation);
}
} // namespace

void SceneDrawList::collect(engine::World& world, AnimalPoses& poses, Vec3 eye, float farClip) {
    for (auto& list : byMesh_)
        list.clear();
    fields_.clear();
    animals_.clear();
    poses.prune();
    for (const engine::Model* model : world.findAll<engine::Model>()) {
        if (!model->enabled()) continue;
        const auto* animator = model->object().getInParent<engine::Animator>();
        if (animator && animator->enabled()) {
            auto it = std::find_if(animals_.begin(), animals_.end(),
                                   [&](const Animal& a) { return a.animator == animator; });
            if (it == animals_.end()) it = animals_.insert(animals_.end(), {animator, {}});
            it->models.push_back(model);
            continue;
        }
        Mat4 toWorld = model->object().localToWorld();
        for (const ModelPart& p : model->pieces())
            addPiece(toWorld * placement(p), p.shape, p.size, p.color);
    }
    for (const Animal& a : animals_)
        addAnimal(a, poses, world.clock().game);
    for (engine::GroundCollider* ground : world.findAll<engine::GroundCollider>())
        if (ground->enabled() && !ground->object().get<engine::Model>())
            addGround(*ground, eye, farClip);
}

std::size_t SceneDrawList::size() const {
    std::size_t n = fields_.size();
    for (const auto& list : byMesh_)
        n += list.size();
    return n;
}

// Every piece of the rig is placed in the animator object's space, where the figure finds its
// body, head and legs and the pose moves them.
void SceneDrawList::addAnimal(const Animal& animal, AnimalPoses& poses, double gameTime) {
    const engine::SceneObject& rig = animal.animator->object();
    Mat4 rigToWorld = rig.localToWorld();
    Mat4 worldToRig = glm::inverse(rigToWorld);
    struct Placed {
        Mat4 inRig;
        ModelPart part;
    };
    std::vector<Placed> placed;
    std::vector<FigurePiece> figurePieces;
    for (const engine::Model* model : animal.models) {
        Mat4 modelToRig = worldToRig * model->object().localToWorld();
        for (const ModelPart& p : model->pieces()) {
            Mat4 inRig = modelToRig * placement(p);
            Vec3 scale{glm::length(Vec3(inRig[0])), glm::length(Vec3(inRig[1])),
                       glm::length(Vec3(inRig[2]))};
            placed.push_back({inRig, p});
            figurePieces.push_back({Vec3(inRig[3]), p.size * scale});
        }
    }
    AnimalFigure figure(figurePieces);
    AnimalPose pose = poses.poseOf(*animal.animator, gameTime, isRagdoll(rig));
    Mat4 posed = rigToWorld * figure.bodyTransform(pose);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const ModelPart& p = placed[i].part;
        addPiece(posed * figure.pieceTransform(pose, i) * placed[i].inRig, p.shape, p.size,
                 AnimalFigure::tint(pose, p.color));
    }
}

void SceneDrawList::addPiece(const Mat4& placed, ModelShape shape, Vec3 size, engine::Color color) {
    if (shape == ModelShape::None) return;
    if (shape != ModelShape::Capsule) {
        byMesh_[std::size_t(shape)].push_back({glm::scale(placed, size), color});
        return;
    }
    // A capsule along Y: a cylinder between two half-buried spheres, so the ends stay round.
    float radius = std::min(size.x, size.z) * 0.5f;
    float shaft = std::max(size.y - 2 * radius, 0.0f);
    if (shaft > 0)
        byMesh_[std::size_t(ModelShape::Cylinder)].push_back(
            {glm::scale(placed, Vec3(size.x, shaft, size.z)), color});
    for (float end : {-0.5f, 0.5f}) {
        Mat4 cap = glm::translate(placed, Vec3(0, end * shaft, 0));
        byMesh_[std::size_t(ModelShape::Sphere)].push_back(
            {glm::scale(cap, Vec3(size.x, 2 * radius, size.z)), color});
    }
}

void SceneDrawList::addGround(const engine::GroundCollider& ground, Vec3 eye, float farClip) {
    if (ground.isHeightField())
        fields_.push_back(&ground);
    else
        byMesh_[std::size_t(ModelShape::Plane)].push_back(
            {groundPlaneTransform(ground, eye, farClip), kGroundColor});
}

} // namespace render
