#include "render/SceneDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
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

bool isHealthBar(const engine::SceneObject& o) {
    return o.get<engine::Slider>() && !o.getInParent<engine::Canvas>();
}
} // namespace

void SceneDrawList::collect(engine::World& world, AnimalPoses& poses, Vec3 eye, float farClip) {
    for (auto& list : byMesh_)
        list.clear();
    grounds_.clear();
    animals_.clear();
    animalBounds_.clear();
    poses.prune();
    for (const engine::Model* model : world.findAll<engine::Model>()) {
        if (!model->enabled() || isHealthBar(model->object())) continue;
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
            addPart(toWorld, p, p.color);
    }
    for (const Animal& a : animals_)
        addAnimal(a, poses, world.clock().game);
    for (engine::GroundCollider* ground : world.findAll<engine::GroundCollider>())
        if (ground->enabled() && !ground->object().get<engine::Model>())
            addGround(*ground, eye, farClip);
}

std::size_t SceneDrawList::size() const {
    std::size_t n = grounds_.size();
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
    AnimalBounds bounds{animal.animator, Vec3(1e30f), Vec3(-1e30f)};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const ModelPart& p = placed[i].part;
        Mat4 piece = posed * figure.pieceTransform(pose, i) * placed[i].inRig;
        addPiece(piece, p.shape, p.size, AnimalFigure::tint(pose, p.color));
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    Vec3 corner = Vec3(piece * engine::Vec4(p.size * Vec3(x, y, z), 1));
                    bounds.min = glm::min(bounds.min, corner);
                    bounds.max = glm::max(bounds.max, corner);
                }
    }
    if (!placed.empty()) animalBounds_.push_back(bounds);
}

void SceneDrawList::addPart(const Mat4& modelToWorld, const ModelPart& part, engine::Color color) {
    addPiece(modelToWorld * placement(part), part.shape, part.size, color);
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
    grounds_.push_back({&ground, ground.isHeightField()
                                     ? ground.object().localToWorld()
                                     : groundPlaneTransform(ground, eye, farClip)});
}

} // namespace render
