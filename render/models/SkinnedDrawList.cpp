#include "render/models/SkinnedDrawList.h"

#include "engine/core/Log.h"
#include "engine/graphics/ModelLibrary.h"

namespace render::models {

engine::ModelMeshCache& sharedModelMeshes() {
    static engine::ModelMeshCache cache;
    return cache;
}

const Skeleton& SkinnedDrawList::skeletonOf(const engine::ModelDescription& d) {
    auto it = skeletons_.find(d.hash);
    if (it == skeletons_.end()) it = skeletons_.emplace(d.hash, Skeleton(d)).first;
    return it->second;
}

void SkinnedDrawList::collect(engine::World& world, const LodView& view) {
    instances_.clear();
    bones_.clear();
    animation_.prune();
    auto& library = world.system<engine::ModelLibrary>();
    std::vector<std::pair<const engine::SkinnedModel*, engine::ModelHandle>> shown;
    std::vector<const engine::ModelDescription*> descriptions;
    for (const engine::SkinnedModel* model : world.findAll<engine::SkinnedModel>()) {
        if (!model->enabled()) continue;
        try {
            shown.emplace_back(model, library.find(model->modelName()));
            descriptions.push_back(shown.back().second.get());
        } catch (const engine::FieldError& e) {
            // Scene data is checked at load; only code can set a bad name, and it is told once.
            if (told_.insert(model->model).second)
                engine::log::error(model->object().path() + ": " + e.what());
        }
    }
    // A scene's first frame meshes (or reads from the cache) all its new models at once.
    auto meshes = sharedModelMeshes().getAll(descriptions);
    double gameTime = world.clock().game;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& [model, d] = shown[i];
        SkinnedInstance instance;
        instance.mesh = meshes[i];
        if (instance.mesh->lods.empty()) continue;
        instance.transform = glm::scale(model->object().localToWorld(), engine::Vec3(model->scale));
        instance.tint = model->tint;
        const engine::MeshedModel& mesh = *instance.mesh;
        instance.centre = engine::Vec3(instance.transform *
                                       engine::Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
        // A pose can reach a little beyond the rest pose's bounds (a body lying on its side).
        instance.radius = 0.625f * glm::length(mesh.boundsMax - mesh.boundsMin) *
                          glm::length(engine::Vec3(instance.transform[1]));
        instance.lod = lodFor(instance, view);
        const Skeleton& skeleton = skeletonOf(*d);
        skeleton.skin(animation_.poseOf(*model, *d, skeleton, gameTime), scratch_);
        instance.firstBone = bones_.size();
        instance.boneCount = scratch_.size();
        bones_.insert(bones_.end(), scratch_.begin(), scratch_.end());
        instances_.push_back(std::move(instance));
    }
}

std::size_t SkinnedDrawList::lodFor(const SkinnedInstance& instance, const LodView& view) {
    float distance = std::max(glm::length(instance.centre - view.eye), 0.01f);
    float pixels = instance.radius * 0.8f / distance * view.pixelsPerMetre;
    std::size_t lod = 0;
    while (lod < std::size(kLodPixels) && pixels < kLodPixels[lod])
        ++lod;
    return std::min(lod, instance.mesh->lods.size() - 1);
}

} // namespace render::models
