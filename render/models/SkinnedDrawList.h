#pragma once
// The frame's models made from data, as a plain list any pass can draw: for every enabled
// SkinnedModel on an active object, its meshed surface at the level of detail its size on
// screen calls for, its placement, tint and a range of posed bone matrices in one palette (none
// for a model at rest).
#include "engine/core/World.h"
#include "engine/graphics/ModelMesh.h"
#include "engine/graphics/ModelMesher.h"
#include "render/models/ModelAnimation.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace render::models {

struct SkinnedInstance {
    std::shared_ptr<const engine::MeshedModel> mesh;
    std::size_t lod = 0;
    engine::Mat4 transform{1}; // model space to world
    engine::Color tint;
    std::size_t firstBone = 0, boneCount = 0; // in SkinnedDrawList::bones()
    bool still = false; // at rest: needs no bones, drawn together with the other copies
    // A sphere holding the model in any pose, in world space, to cull it against a view.
    engine::Vec3 centre{0};
    float radius = 0;
    const engine::SceneObject* object = nullptr; // of the SkinnedModel; none for a still model
};

// Where the view is, to pick levels of detail: pixels a metre covers one metre away.
struct LodView {
    engine::Vec3 eye{0};
    float pixelsPerMetre = 600;
};

// Meshes are shared by every world of the process; the disk cache is the default one.
engine::ModelMeshCache& sharedModelMeshes();

class SkinnedDrawList {
public:
    // The on-screen radius in pixels above which each finer level of detail is drawn.
    static constexpr float kLodPixels[] = {90, 25, 10};

    void collect(engine::World& world, const LodView& view);
    // A model placed by the frame rather than by a component (a scattered plant), at rest;
    // `model` is "model:NAME". Call after collect(), which clears them.
    void addStill(engine::World& world, std::string_view model, const engine::Mat4& transform,
                  engine::Color tint, const LodView& view);
    const std::vector<SkinnedInstance>& instances() const { return instances_; }
    const std::vector<engine::Mat4>& bones() const { return bones_; }

    // The level of detail for an instance, by its radius on screen.
    static std::size_t lodFor(const SkinnedInstance& instance, const LodView& view);
    // The same for a mesh whose bounding sphere (SkinnedInstance::radius) covers this many
    // pixels.
    static std::size_t lodOf(const engine::MeshedModel& mesh, float sphereRadiusPixels);

private:
    const Skeleton& skeletonOf(const engine::ModelDescription& d);
    // Places `instance` (its mesh set) by `transform` and picks its level of detail.
    static void place(SkinnedInstance& instance, const engine::Mat4& transform,
                      const LodView& view);
    // Null for a bad name, told once.
    std::shared_ptr<const engine::MeshedModel> stillOf(engine::World& world,
                                                       std::string_view model);

    std::vector<SkinnedInstance> instances_;
    std::vector<engine::Mat4> bones_;
    std::map<std::uint64_t, Skeleton> skeletons_;
    ModelAnimation animation_;
    std::vector<engine::Mat4> scratch_;
    // This frame's meshes of still models, by model name; null for a bad name.
    std::map<std::string, std::shared_ptr<const engine::MeshedModel>, std::less<>> stills_;
    std::set<std::string> told_; // bad model names already logged
};

} // namespace render::models
