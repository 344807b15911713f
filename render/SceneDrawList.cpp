/*
 * Flattens the world's models into one instance list per unit mesh, beside the grounds and the
 * skinned models. collect() starts a frame by emptying the lists and stores the view that
 * addModel() uses later, so it has to run first. Parts pass through addPart() to addPiece(), which
 * picks the mesh and applies the size.
 */
#include "render/SceneDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "render/GroundMesh.h"

#include <algorithm>

namespace render {

using engine::Mat4;
using engine::ModelPart;
using engine::ModelShape;
using engine::Vec3;

namespace {
// Turns the part, then moves it. The size is left out because the pieces of a capsule each need
// their own scale.
Mat4 placement(const ModelPart& p) {
    return glm::translate(Mat4(1), p.offset) * glm::mat4_cast(p.rotation);
}

bool isHealthBar(const engine::SceneObject& o) {
    return o.get<engine::Slider>() && !o.getInParent<engine::Canvas>();
}
} // namespace

void SceneDrawList::collect(engine::World& world, Vec3 eye, float farClip, float pixelsPerMetre) {
    // Clearing keeps each vector's capacity, so later frames seldom allocate.
    for (auto& list : byMesh_)
        list.clear();
    grounds_.clear();
    for (const engine::Model* model : world.findAll<engine::Model>()) {
        if (!model->enabled() || isHealthBar(model->object())) continue;
        Mat4 toWorld = model->object().localToWorld();
        for (const ModelPart& p : model->pieces())
            addPart(toWorld, p, p.color);
    }
    for (engine::GroundCollider* ground : world.findAll<engine::GroundCollider>())
        if (ground->enabled() && !ground->object().get<engine::Model>())
            addGround(*ground, eye, farClip);
    lodView_ = {eye, pixelsPerMetre};
    skinned_.collect(world, lodView_);
}

// Counts pieces, not parts: a capsule adds two or three.
std::size_t SceneDrawList::size() const {
    std::size_t n = grounds_.size() + skinned_.instances().size();
    for (const auto& list : byMesh_)
        n += list.size();
    return n;
}

void SceneDrawList::addPart(const Mat4& modelToWorld, const ModelPart& part, engine::Color color) {
    addPiece(modelToWorld * placement(part), part.shape, part.size, color);
}

void SceneDrawList::addModel(engine::World& world, std::string_view model, const Mat4& transform,
                             engine::Color tint) {
    skinned_.addStill(world, model, transform, tint, lodView_);
}

void SceneDrawList::addPiece(const Mat4& placed, ModelShape shape, Vec3 size, engine::Color color) {
    // None is also the number of mesh lists, so as an index it would lie past the end.
    if (shape == ModelShape::None) return;
    if (shape != ModelShape::Capsule) {
        byMesh_[std::size_t(shape)].push_back({glm::scale(placed, size), color});
        return;
    }
    // A capsule along Y: a cylinder between two half-buried spheres, so the ends stay round.
    float radius = std::min(size.x, size.z) * 0.5f;
    // A size of (1, 2, 1) gives radius 0.5 and shaft 1: spheres 1 high centred at -0.5 and 0.5, 2
    // in all. At a height of 1 or less the shaft is 0, the cylinder is left out and both spheres
    // share a centre.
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

// The list keeps a bare pointer to the collider, which must outlive its use here.
void SceneDrawList::addGround(const engine::GroundCollider& ground, Vec3 eye, float farClip) {
    grounds_.push_back({&ground, ground.isHeightField()
                                     ? ground.object().localToWorld()
                                     : groundPlaneTransform(ground, eye, farClip)});
}

} // namespace render
